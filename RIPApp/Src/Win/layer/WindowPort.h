#pragma once
// WindowPort: a window's place in the platform's posting (platform/UiPost.h),
// for the window that owns it. Server threads post (message id, wParam,
// lParam) to the port's handle; each post becomes an event queued for the
// window's thread, and the window's handlers see it there, in the order of
// posting, when the event loop comes back to it (also inside a modal box).
//
// Ownership: a wm_server_message carries a Message* in lParam. From a
// successful post it belongs to the event; the message handler receives it
// to keep or let go. An event that is never delivered (its window went
// first) is destroyed by the toolkit with the window, and the message with
// it, so nothing leaks and nothing reaches a window that is gone.
//
// Lifetime: the port registers in its constructor and unregisters first
// thing in its destructor, before the toolkit removes its queued events.
// Construct and destroy it on the user-interface thread; post from any.

#include "platform/UiPost.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>

class Message;

namespace ui {

class WindowPort final : public QObject, public platform::IUiReceiver {
public:
    using MessageHandler = std::function<void(std::unique_ptr<Message> message)>;
    using PostHandler = std::function<void(uint32_t message_id, uintptr_t wparam, intptr_t lparam)>;

    // The port is owner's child and goes with it.
    explicit WindowPort(QObject* owner);
    ~WindowPort() override;
    WindowPort(const WindowPort&) = delete;
    WindowPort& operator=(const WindowPort&) = delete;

    platform::WindowHandle handle() const { return handle_; }

    // wm_server_message; without a handler the message is destroyed.
    void set_message_handler(MessageHandler handler) { message_handler_ = std::move(handler); }
    // Every other message id.
    void set_post_handler(PostHandler handler) { post_handler_ = std::move(handler); }

    // IUiReceiver: queues the post for the window's thread; any thread.
    bool post(uint32_t message_id, uintptr_t wparam, intptr_t lparam) override;

protected:
    bool event(QEvent* event) override;

private:
    platform::WindowHandle handle_ = 0;
    MessageHandler message_handler_;
    PostHandler post_handler_;
};

} // namespace ui
