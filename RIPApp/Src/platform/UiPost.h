#pragma once
// Posting to the user interface's windows from any thread: the stand-in for
// PostMessage to a window handle.
//
// A window of the user interface registers a receiver and gets a handle for
// it; server threads post (message id, wParam, lParam) to the handle. The
// receiver queues what it is given for its own thread and returns at once; it
// never runs the handler inside post. Once unregister_ui_receiver returns, no
// post reaches that receiver any more and its handle names no window.
//
// The registry's lock is held while a receiver's post runs, so a receiver must
// not call back into these functions from post.

#include <cstdint>

namespace platform {

// The first message id free for the program's own use.
inline constexpr uint32_t WM_USER = 0x0400;

// A window as the posting side knows it; 0 is no window.
using WindowHandle = uint32_t;

class IUiReceiver {
public:
    // Called on the posting thread. True when the receiver took the message:
    // from then on what lparam points to is the receiver's, to be handled on
    // its thread or destroyed with its window. False leaves it with the caller.
    virtual bool post(uint32_t message_id, uintptr_t wparam, intptr_t lparam) = 0;

protected:
    ~IUiReceiver() = default;
};

// A new handle, never 0, for the receiver (0 for a null receiver); it stays the receiver's until
// unregistered. The receiver must outlive its registration.
WindowHandle register_ui_receiver(IUiReceiver* receiver);

// Ends the registration; posts that are running finish first. Unknown handles
// are ignored.
void unregister_ui_receiver(WindowHandle window);

// True while the handle is registered.
bool ui_window_exists(WindowHandle window);

// Posts to the window's receiver. False when the handle names no window or
// the receiver refused; the caller then still owns what lparam points to.
bool post_ui_message(WindowHandle window, uint32_t message_id, uintptr_t wparam, intptr_t lparam);

} // namespace platform
