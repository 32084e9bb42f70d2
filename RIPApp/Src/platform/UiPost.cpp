#include "UiPost.h"

#include <mutex>
#include <unordered_map>

namespace platform {
namespace {

struct Registry {
    std::mutex mutex;
    std::unordered_map<WindowHandle, IUiReceiver*> receivers;
    WindowHandle last = 0;
};

Registry& registry() {
    static Registry* instance = new Registry; // never destroyed: posts may come late in exit
    return *instance;
}

} // namespace

WindowHandle register_ui_receiver(IUiReceiver* receiver) {
    if (receiver == nullptr)
        return 0;
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    // Handles are not reused while registered, so a stale handle never
    // reaches a newer window by accident within 2^32 registrations.
    do {
        ++r.last;
    } while (r.last == 0 || r.receivers.count(r.last) != 0);
    r.receivers[r.last] = receiver;
    return r.last;
}

void unregister_ui_receiver(WindowHandle window) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.receivers.erase(window);
}

bool ui_window_exists(WindowHandle window) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    return r.receivers.count(window) != 0;
}

bool post_ui_message(WindowHandle window, uint32_t message_id, uintptr_t wparam, intptr_t lparam) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    const auto found = r.receivers.find(window);
    if (found == r.receivers.end())
        return false;
    return found->second->post(message_id, wparam, lparam);
}

} // namespace platform
