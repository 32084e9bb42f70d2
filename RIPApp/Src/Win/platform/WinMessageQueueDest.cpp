#include "Win/platform/WinMessageQueueDest.h"

#include "foundation/HvObject.h"
#include "foundation/Message.h"

#include <memory>

void WinMessageQueueDest::set_target(platform::WindowHandle window, uint32_t message_id) {
    message_id_.store(message_id);
    window_.store(window);
}

void WinMessageQueueDest::put(Message* message) {
    std::unique_ptr<Message> owned(message);
    if (!owned)
        return;
    // Without a window there is nobody to post to; a window that has gone, or
    // a receiver that refuses, leaves the message with us.
    const platform::WindowHandle window = window_.load();
    if (window == 0)
        return;
    if (platform::post_ui_message(window, message_id_.load(), 0,
                                  reinterpret_cast<intptr_t>(owned.get())))
        (void)owned.release(); // the window's handler owns it now
}

void WinMessageQueueDest::put_flush(Message* message) {
    put(message);
}

void* WinMessageQueueDest::find_interface(const char* const& name) {
    if (is_unknown_interface(name) || names_interface(name, IMessageDest::interface_name))
        return static_cast<IMessageDest*>(this);
    return nullptr;
}
