#pragma once
// CalibrationRun: one run of the calibration program that the printer
// settings dialog starts, followed until it ends.
//
// The program is started from an argument vector with the private channel
// of platform/CalibrationChannel.h as its descriptor 3. Its records reach
// the owner on the user-interface thread, in the order sent, as message
// events; only those the started process itself sent count, and only until
// its finish: anything else on the channel is dropped. When the program ends
// or lets go of the channel before it has finished, the records it sent
// before are delivered first and then ended_early, once.
//
// User-interface thread only. The owner outlives the events it is given;
// dropping the run stops following the program, which goes on by itself.

#include "platform/LaunchedProcess.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QSocketNotifier;

class CalibrationRun {
public:
    struct Events {
        std::function<void(uint32_t code, const std::wstring& text)> message;
        std::function<void()> ended_early;
    };

    explicit CalibrationRun(Events events);
    ~CalibrationRun();
    CalibrationRun(const CalibrationRun&) = delete;
    CalibrationRun& operator=(const CalibrationRun&) = delete;

    // Starts argv (argv[0] the program's absolute path); false, and nothing
    // followed, when it cannot be started, with the system's reason in
    // failure_reason().
    bool start(const std::vector<std::wstring>& argv);
    const std::wstring& failure_reason() const { return failure_reason_; }
    // Started and neither finished nor ended yet.
    bool active() const { return channel_ >= 0; }
    pid_t process_id() const { return process_.process_id(); }

private:
    // Delivers what has come; true when the run is over.
    bool take_records();
    void on_program_end();
    void stop();

    Events events_;
    std::wstring failure_reason_;
    LaunchedProcess process_;
    int channel_ = -1;
    int exit_watch_ = -1;
    std::unique_ptr<QSocketNotifier> channel_notifier_;
    std::unique_ptr<QSocketNotifier> exit_notifier_;
};
