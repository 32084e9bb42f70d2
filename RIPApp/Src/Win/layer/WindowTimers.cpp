/*
 * Keeps one single-shot timer per id, made at its first set and then reused; a fired or stopped
 * one stays in the map, so being set means being active.
 */
#include "Win/layer/WindowTimers.h"

namespace ui {

void WindowTimers::set_timer(uint32_t id, uint32_t milliseconds) {
    std::unique_ptr<QTimer>& timer = timers_[id];
    if (!timer) {
        timer = std::make_unique<QTimer>();
        timer->setSingleShot(true);
        QObject::connect(timer.get(), &QTimer::timeout, [this, id] {
            if (handler_)
                handler_(id);
        });
    }
    // Starting a running timer restarts its interval; the cap keeps larger values from turning
    // negative in the cast.
    timer->start(static_cast<int>(std::min<uint32_t>(milliseconds, INT32_MAX)));
}

void WindowTimers::kill_timer(uint32_t id) {
    const auto found = timers_.find(id);
    if (found != timers_.end())
        found->second->stop();
}

bool WindowTimers::is_set(uint32_t id) const {
    const auto found = timers_.find(id);
    return found != timers_.end() && found->second->isActive();
}

bool WindowTimers::fire_now(uint32_t id) {
    if (!is_set(id))
        return false;
    // Stopped first, so that the handler can set the same id again.
    timers_.at(id)->stop();
    if (handler_)
        handler_(id);
    return true;
}

std::optional<uint32_t> WindowTimers::interval(uint32_t id) const {
    if (!is_set(id))
        return std::nullopt;
    return static_cast<uint32_t>(timers_.at(id)->interval());
}

} // namespace ui
