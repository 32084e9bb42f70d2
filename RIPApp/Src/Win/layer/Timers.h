#pragma once
// One-shot timers of a window, by number. set_timer arms the timer (again,
// when it is pending: the new interval replaces the old one); when it fires
// it is no longer set, and only a new set_timer brings it back. The window
// logic asks for timers through this interface, so that tests drive it with
// timers of their own.
//
// User-interface thread only.

#include <cstdint>

namespace ui {

class ITimers {
public:
    virtual void set_timer(uint32_t id, uint32_t milliseconds) = 0;
    // Nothing when the timer is not set.
    virtual void kill_timer(uint32_t id) = 0;

protected:
    ~ITimers() = default;
};

} // namespace ui
