#include "EventGroup.h"

#include "foundation/osl_exception.h"
#include "platform/Win32Error.h"

#include <chrono>
#include <system_error>

namespace {

// A failure of the underlying primitives is a failed system call.
[[noreturn]] void throw_sys_error(const std::system_error& e, const wchar_t* context) {
    throw osl_sys_error(platform::error_from_errno(e.code().value()), context);
}

} // namespace

EventGroup::EventGroup(int32_t n) : count_(n > max_events ? max_events : (n < 0 ? 0 : n)) {}

int EventGroup::set(int32_t i) {
    if (i < 0 || i >= count_)
        throw osl_logic_error(L"EventGroup::set : invalid event index");
    try {
        // Notify while holding the lock: a waiter that wakes may destroy the
        // group at once, so set must not touch it after unlocking.
        std::lock_guard lock(mutex_);
        signalled_[static_cast<size_t>(i)] = true;
        changed_.notify_all();
    } catch (const std::system_error& e) {
        throw_sys_error(e, L"EG-2");
    }
    return 1;
}

int32_t EventGroup::take_lowest() {
    for (int32_t i = 0; i < count_; ++i) {
        if (signalled_[static_cast<size_t>(i)]) {
            signalled_[static_cast<size_t>(i)] = false;
            return i;
        }
    }
    return -1;
}

int32_t EventGroup::wait_for_any(uint32_t timeout_ms, const wchar_t* context) {
    // Waiting on no events at all is refused, as the system refuses it.
    if (count_ == 0)
        throw osl_sys_error(platform::ERROR_INVALID_PARAMETER, context);
    try {
        std::unique_lock lock(mutex_);
        int32_t index = -1;
        const auto ready = [&] { return (index = take_lowest()) >= 0; };
        if (timeout_ms == INFINITE)
            changed_.wait(lock, ready);
        else
            changed_.wait_for(lock, std::chrono::milliseconds(timeout_ms), ready);
        return index;
    } catch (const std::system_error& e) {
        throw_sys_error(e, context);
    }
}

int32_t EventGroup::wait(uint32_t timeout_ms) {
    return wait_for_any(timeout_ms, L"EG-3");
}

int32_t EventGroup::wait_flags(uint32_t timeout_ms, std::vector<uint8_t>& flags) {
    flags.assign(static_cast<size_t>(count_), 0);
    const int32_t index = wait_for_any(timeout_ms, L"EG-4");
    if (index >= 0)
        flags[static_cast<size_t>(index)] = 1;
    return index;
}
