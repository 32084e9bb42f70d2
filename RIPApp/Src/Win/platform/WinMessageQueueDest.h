#pragma once
// WinMessageQueueDest: the message destination of the user interface, created
// as HvObject<WinMessageQueueDest>. Each message put into it is posted to the
// target window (platform/UiPost.h) with the target message id, the message
// pointer as lParam and wParam 0; the window's handler on the user-interface
// thread owns every message it receives and destroys it after handling.
//
// A message that cannot be delivered is destroyed here: before set_target,
// after the window has gone, and when the window's receiver refuses it.
//
// put and put_flush may be called from any thread; set_target is called by the
// view before it hands the destination out.

#include "foundation/IMessageDest.h"
#include "platform/UiPost.h"

#include <atomic>
#include <cstdint>

class WinMessageQueueDest : public IMessageDest {
public:
    WinMessageQueueDest() = default;

    // The view sets its own window and WM_USER + 1.
    void set_target(platform::WindowHandle window, uint32_t message_id);

    void put(Message* message) override;
    // Nothing already posted to a window is discarded: the same as put.
    void put_flush(Message* message) override;

    // "IHvUnknown" and "IMessageDest".
    void* find_interface(const char* const& name);

protected:
    ~WinMessageQueueDest() = default;

private:
    std::atomic<platform::WindowHandle> window_{0};
    std::atomic<uint32_t> message_id_{platform::WM_USER};
};
