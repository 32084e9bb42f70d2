// The Varonyx Professional Server: the job-queue window over the server's
// core. Without a display (QT_QPA_PLATFORM=offscreen) the same server runs
// with its window unseen until it is terminated. The system log lines of the
// run are printed as they come, the last ones when it ends. "--set-up-if-new"
// sets up a program folder nobody has set up yet with a press and a hot
// folder (Win/views/FirstStart.h).

#include "ServerParts.h"
#include "SystemLogPrinter.h"

#include "Win/dialogs/CNamedJobSetDialog.h"
#include "Win/dialogs/JobSetPicker.h"
#include "Win/dialogs/ServerWindowServices.h"
#include "Win/dialogs/WindowLanguageUi.h"
#include "Win/layer/WindowMessages.h"
#include "Win/views/CHalvion6App.h"
#include "Win/views/CMainFrame.h"
#include "core/CoreLog.h"
#include "core/CoreObjects.h"
#include "core/CoreStartUp.h"
#include "core/HalvionPrefs.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>

#include "platform/UiPost.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// The server's one preferences object, from program start to exit.
HalvionPrefs prefs;

// SIGINT and SIGTERM stop the server whatever it is doing: a forced close,
// as the fatal-error relaunch makes, with no question to the operator. Jobs
// in progress are halted and kept for the next start and every list is
// saved by the core's shut-down. Should that not end within its bound, the
// process ends anyway; its children end with it. The handler only writes a
// byte; the rest runs on the user-interface thread.
int signal_pipe[2] = {-1, -1};
std::atomic<int> signal_received{0};

constexpr auto forced_close_limit = std::chrono::seconds(90);

// Ends the process when the forced close has not finished within its bound.
// Owned by main and let go before main returns.
class StopWatch {
public:
    ~StopWatch() {
        {
            std::lock_guard lock(mutex_);
            finished_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable())
            thread_.join();
    }
    void start() {
        if (thread_.joinable())
            return;
        thread_ = std::thread([this] {
            std::unique_lock lock(mutex_);
            if (wake_.wait_for(lock, forced_close_limit, [this] { return finished_; }))
                return;
            log_error_line(L"The server did not stop within " +
                           std::to_wstring(forced_close_limit.count()) +
                           L" s of the signal; it ends now.");
            std::_Exit(1);
        });
    }

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    bool finished_ = false;
    std::thread thread_;
};

void on_signal(int number) {
    signal_received = number;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(signal_pipe[1], &byte, 1);
}

void stop_on_signals(QApplication& application, const CHalvion6App& app, StopWatch& watch) {
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signal_pipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(signal_pipe[0], QSocketNotifier::Read, &application);
    QObject::connect(notifier, &QSocketNotifier::activated, &application, [&app, &watch] {
        char byte = 0;
        [[maybe_unused]] const ssize_t got = read(signal_pipe[0], &byte, 1);
        static bool stopping = false;
        const std::wstring name = signal_received == SIGINT ? L"SIGINT" : L"SIGTERM";
        if (stopping) {
            log_info_line(name + L" received again: the server is stopping already.");
            return;
        }
        stopping = true;
        log_info_line(
            name +
            L" received: the server stops, halting the jobs in progress for the next start.");
        watch.start();
        if (CMainFrame* frame = app.main_frame())
            platform::post_ui_message(frame->handle(), ui::wm_forced_close, 0, 0);
        // After the frame's forced close: the windows left open go too.
        QMetaObject::invokeMethod(
            qApp,
            [] {
                QApplication::closeAllWindows();
                QApplication::quit();
            },
            Qt::QueuedConnection);
    });
    struct sigaction action {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    install_server_parts();
    // Load Job Set in the job dialogs picks through the named job sets dialog.
    set_job_set_picker(pick_named_job_set);

    WindowLanguageUi language_ui;
    std::optional<SystemLogPrinter> printer;
    int result = 1;
    {
        StopWatch watch;
        CHalvion6App app(language_ui, server_window_services());
        stop_on_signals(application, app, watch);
        if (app.InitInstance(QApplication::arguments().mid(1))) {
            printer.emplace(prefs.get_system_log_file());
            // The lines as the run goes, so that a run without a window tells
            // at once where it takes files in and where its proofs go.
            QTimer lines;
            QObject::connect(&lines, &QTimer::timeout, [&printer] { printer->print_new_lines(); });
            lines.start(500);
            result = QApplication::exec();
        }
        app.ExitInstance();
    }
    if (printer)
        printer->print_new_lines();
    // A thread the shut-down could not stop may still use what main's
    // return would destroy.
    if (core_left_threads_running()) {
        std::fflush(nullptr);
        std::_Exit(result);
    }
    return result;
}
