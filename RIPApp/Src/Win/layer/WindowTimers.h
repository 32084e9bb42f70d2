#pragma once
// The one-shot timers of one window (Timers.h), over the toolkit's timers:
// each fires once on the window's thread and calls the handler with its
// number.
//
// User-interface thread only; a timer never fires after the object is gone.

#include "Win/layer/Timers.h"

#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace ui {

class WindowTimers final : public ITimers {
public:
    using Handler = std::function<void(uint32_t id)>;

    explicit WindowTimers(Handler handler) : handler_(std::move(handler)) {}

    void set_timer(uint32_t id, uint32_t milliseconds) override;
    void kill_timer(uint32_t id) override;

    bool is_set(uint32_t id) const;
    // The interval of a set timer.
    std::optional<uint32_t> interval(uint32_t id) const;
    // A set timer fires now, as if its time had come; false when it is not set.
    bool fire_now(uint32_t id);

private:
    Handler handler_;
    std::map<uint32_t, std::unique_ptr<QTimer>> timers_;
};

} // namespace ui
