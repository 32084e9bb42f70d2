/*
 * Starts a calibration program and passes its messages to the caller's events. start() gives the
 * program one end of a channel and watches both the channel and the process; either notifier leads
 * to take_records(), and stop() ends the watching once the run is over. The callbacks come from
 * the Qt event loop, except when the program has already gone while start() is still running.
 */
#include "Win/dialogs/CalibrationRun.h"

#include "platform/CalibrationChannel.h"
#include "platform/Unicode.h"
#include "platform/Win32Error.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <sys/syscall.h>
#include <unistd.h>

namespace ch = calibration_channel;

namespace {

void let_go(std::unique_ptr<QSocketNotifier>& notifier) {
    if (!notifier)
        return;
    notifier->setEnabled(false);
    // It may be the one whose signal runs now.
    notifier.release()->deleteLater();
}

} // namespace

CalibrationRun::CalibrationRun(Events events) : events_(std::move(events)) {}

CalibrationRun::~CalibrationRun() {
    stop();
}

// Any earlier run is dropped first, so one object follows one program at a time. On failure the
// reason is left in failure_reason_.
bool CalibrationRun::start(const std::vector<std::wstring>& argv) {
    stop();
    failure_reason_.clear();
    const auto failed = [this](int error) {
        // One sentence, without the line end the message table gives it.
        failure_reason_ = platform::system_error_text(platform::error_from_errno(error));
        while (!failure_reason_.empty() &&
               (failure_reason_.back() == L'\n' || failure_reason_.back() == L'\r'))
            failure_reason_.pop_back();
        if (failure_reason_.empty())
            failure_reason_ = platform::from_utf8(std::strerror(error)) + L".";
        return false;
    };
    int program_end = -1;
    if (!ch::make_pair(channel_, program_end))
        return failed(errno);
    const bool started = process_.start(argv, {}, true, {{ch::program_descriptor, program_end}});
    // Saved at once, since the close and stop() may overwrite errno. This side's copy of the
    // program's end is closed so that the channel can report closed when the program lets go of
    // it.
    const int start_error = errno;
    ::close(program_end);
    if (!started) {
        stop();
        return failed(start_error);
    }
    channel_notifier_ = std::make_unique<QSocketNotifier>(channel_, QSocketNotifier::Read);
    QObject::connect(channel_notifier_.get(), &QSocketNotifier::activated, [this] {
        if (take_records())
            stop();
    });
    // The program's end, also while a child of its own keeps the channel open.
    exit_watch_ = static_cast<int>(::syscall(SYS_pidfd_open, process_.process_id(), 0));
    // Without a process descriptor the channel alone reports the end. If the program has already
    // gone, its end is handled here, so events may arrive before start() returns.
    if (exit_watch_ >= 0) {
        exit_notifier_ = std::make_unique<QSocketNotifier>(exit_watch_, QSocketNotifier::Read);
        QObject::connect(exit_notifier_.get(), &QSocketNotifier::activated,
                         [this] { on_program_end(); });
    } else if (!process_.running()) {
        on_program_end();
    }
    return true;
}

// Reads all that is waiting and returns true once the run is over, by a closed channel or a final
// message; false means more may come. The caller then has to call stop().
bool CalibrationRun::take_records() {
    const pid_t program = process_.process_id();
    for (;;) {
        uint32_t code = 0;
        std::wstring text;
        pid_t sender = 0;
        const ch::Received got = ch::receive(channel_, code, text, sender);
        if (got == ch::Received::none_yet)
            return false;
        if (got == ch::Received::closed) {
            if (events_.ended_early)
                events_.ended_early();
            return true;
        }
        // Records from another process, such as a child of the program, are skipped.
        if (sender != program)
            continue;
        if (events_.message)
            events_.message(code, text);
        // These three codes are progress; any other ends the run.
        if (code != ch::started && code != ch::log_error && code != ch::log_info)
            return true;
    }
}

void CalibrationRun::on_program_end() {
    // The channel may have finished the run already, and its end must not be reported twice.
    if (!active())
        return;
    // What it sent before it went still counts; the end does not wait for
    // a child of its that kept the channel.
    if (!take_records() && events_.ended_early)
        events_.ended_early();
    stop();
}

// Notifiers are silenced before their descriptors close, and the -1 lets a repeated call pass. The
// program itself is not ended here.
void CalibrationRun::stop() {
    let_go(channel_notifier_);
    let_go(exit_notifier_);
    if (channel_ >= 0)
        ::close(channel_);
    if (exit_watch_ >= 0)
        ::close(exit_watch_);
    channel_ = exit_watch_ = -1;
}
