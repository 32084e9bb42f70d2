#pragma once
// CTimedMessageBox: a message box that may count down in its caption and
// that closes itself when its time-out has passed or when the process-wide
// closing predicate holds, checked about once a second. The watching runs on
// the user-interface thread's own timer and reaches the box through the box
// object itself, never by looking for a window by its caption, so another
// window with the same caption is never closed.
//
// DoModal answers the button pressed (1 OK, 2 Cancel, 6 Yes, 7 No), or 0
// when the box closed itself.
//
// User-interface thread only; the predicate runs there too.

#include "Win/layer/MessageBox.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

class QWidget;

using TimedBoxPredicate = std::function<bool()>;
// Stays set once set; an empty one clears it.
void set_timed_box_closing_predicate(TimedBoxPredicate predicate);

class CTimedMessageBox {
public:
    static constexpr uint32_t no_timeout = 0xFFFFFFFFu;
    static constexpr size_t caption_capacity = 40; // with the terminator
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // timeout_ms 0: a plain box without watching.
    CTimedMessageBox(QWidget* owner, std::wstring text, std::wstring caption, ui::BoxStyle style,
                     uint32_t timeout_ms, bool countdown);
    virtual ~CTimedMessageBox() = default;

    int DoModal();

    bool timed_out() const { return timed_out_; }
    // The caption shown now.
    const std::wstring& shown_caption() const { return caption_buffer_; }

    // For tests: the clock the countdown reads and the time between checks.
    void set_clock(Clock clock) { clock_ = std::move(clock); }
    void set_check_interval(std::chrono::milliseconds interval) { check_interval_ = interval; }

    // The caption as first shown, cut to the buffer: with countdown the
    // caption and the seconds left, else the caption (the application's
    // name when there is none).
    static std::wstring first_caption(const std::wstring& caption, uint32_t timeout_ms,
                                      bool countdown);
    // The caption with what follows its last blank replaced by seconds.
    static std::wstring with_seconds(const std::wstring& caption, uint32_t seconds);

private:
    QWidget* owner_;
    std::wstring text_;
    std::wstring caption_;
    ui::BoxStyle style_;
    uint32_t timeout_ms_;
    bool countdown_;
    bool timed_out_ = false;
    int result_ = 0;
    std::wstring caption_buffer_;
    Clock clock_;
    std::chrono::milliseconds check_interval_{1000};
};
