/*
 * Runs a message box together with a timer that watches it from inside. DoModal builds the first
 * caption; each tick then compares the clock with the start, rewrites the seconds in the title and
 * asks the closing predicate. Time is measured and not counted in ticks, so late ticks do not add
 * up to a longer time-out. A close by the timer turns the answer into 0.
 */
#include "Win/views/CTimedMessageBox.h"

#include "Win/views/AppStrings.h"

#include <QMessageBox>
#include <QTimer>

#include <cwchar>

namespace {

TimedBoxPredicate& closing_predicate() {
    static TimedBoxPredicate predicate;
    return predicate;
}

// Leaves at most 39 characters, the fortieth place being the terminator's.
std::wstring fitted(std::wstring caption) {
    if (caption.size() >= CTimedMessageBox::caption_capacity)
        caption.resize(CTimedMessageBox::caption_capacity - 1);
    return caption;
}

} // namespace

void set_timed_box_closing_predicate(TimedBoxPredicate predicate) {
    closing_predicate() = std::move(predicate);
}

CTimedMessageBox::CTimedMessageBox(QWidget* owner, std::wstring text, std::wstring caption,
                                   ui::BoxStyle style, uint32_t timeout_ms, bool countdown)
    : owner_(owner), text_(std::move(text)), caption_(std::move(caption)), style_(style),
      timeout_ms_(timeout_ms), countdown_(countdown),
      clock_([] { return std::chrono::steady_clock::now(); }) {}

std::wstring CTimedMessageBox::first_caption(const std::wstring& caption, uint32_t timeout_ms,
                                             bool countdown) {
    const std::wstring title = caption.empty() ? std::wstring(app_text::application_name) : caption;
    if (!countdown)
        return fitted(title);
    return fitted(title + L", time remaining: " + std::to_wstring(timeout_ms / 1000));
}

std::wstring CTimedMessageBox::with_seconds(const std::wstring& caption, uint32_t seconds) {
    // With 9 seconds, a caption ending in "remaining: 10" comes to end in "remaining: 9"; one
    // without a blank becomes the number alone.
    const size_t blank = caption.find_last_of(L' ');
    const std::wstring head =
        blank == std::wstring::npos ? std::wstring() : caption.substr(0, blank + 1);
    return fitted(head + std::to_wstring(seconds));
}

int CTimedMessageBox::DoModal() {
    if (timeout_ms_ == 0)
        return static_cast<int>(ui::message_box(owner_, text_, caption_, style_));
    caption_buffer_ = first_caption(caption_, timeout_ms_, countdown_);
    const auto start = clock_();
    const auto elapsed_ms = [&] {
        return static_cast<uint64_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(clock_() - start).count());
    };
    bool closed_by_watch = false;
    const ui::Answer answer =
        ui::message_box(owner_, text_, caption_buffer_, style_, [&](QMessageBox& box) {
            // As a child of the box the timer goes with it, so no tick can reach a box that is
            // gone.
            auto* watch = new QTimer(&box);
            watch->setInterval(static_cast<int>(check_interval_.count()));
            QObject::connect(watch, &QTimer::timeout, &box, [&, watch] {
                const uint64_t elapsed = elapsed_ms();
                bool close = false;
                if (timeout_ms_ != no_timeout && elapsed >= timeout_ms_) {
                    timed_out_ = true;
                    close = true;
                } else if (countdown_ && timeout_ms_ != no_timeout) {
                    // Rounded up, so that 1 stays until the time is out: 5000 ms less 1200 gives
                    // (3800 + 999) / 1000 = 4. The branch above took elapsed >= timeout_ms_, so
                    // the unsigned difference cannot wrap.
                    const uint64_t left = (timeout_ms_ - elapsed + 999) / 1000;
                    caption_buffer_ = with_seconds(caption_buffer_, static_cast<uint32_t>(left));
                    box.setWindowTitle(QString::fromStdWString(caption_buffer_));
                }
                // The first call asks whether a predicate is set, the second runs it; running an
                // empty one would throw. This is asked with no_timeout too.
                if (!close && closing_predicate() && closing_predicate()())
                    close = true;
                if (close) {
                    watch->stop();
                    closed_by_watch = true;
                    box.done(0);
                }
            });
            watch->start();
        });
    result_ = static_cast<int>(answer);
    return closed_by_watch ? 0 : result_;
}
