// The Varonyx Professional Server: the job-queue window over the server's
// core. Without a display (QT_QPA_PLATFORM=offscreen) the same server runs
// with its window unseen until it is terminated. The system log lines of the
// run are printed when it ends.

#include "ServerParts.h"
#include "SystemLogPrinter.h"

#include "Win/dialogs/JobDialogs.h"
#include "Win/views/CHalvion6App.h"
#include "Win/views/WindowLanguageUi.h"
#include "core/CoreObjects.h"
#include "core/HalvionPrefs.h"

#include <QApplication>
#include <QSocketNotifier>

#include <csignal>
#include <optional>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The server's one preferences object, from program start to exit.
HalvionPrefs prefs;

// SIGINT and SIGTERM close the queue window as its close box would, so the
// core is shut down and every list saved; the handler only writes a byte.
int signal_pipe[2] = {-1, -1};

void on_signal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(signal_pipe[1], &byte, 1);
}

void close_on_signals(QApplication& application) {
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, signal_pipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(signal_pipe[0], QSocketNotifier::Read, &application);
    QObject::connect(notifier, &QSocketNotifier::activated, &application, [] {
        char byte = 0;
        [[maybe_unused]] const ssize_t got = read(signal_pipe[0], &byte, 1);
        QApplication::closeAllWindows();
    });
    std::signal(SIGINT, on_signal);
    std::signal(SIGTERM, on_signal);
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    close_on_signals(application);
    install_server_parts();
    install_job_dialogs();

    WindowLanguageUi language_ui;
    std::optional<SystemLogPrinter> printer;
    int result = 1;
    {
        CHalvion6App app(language_ui);
        if (app.InitInstance(QApplication::arguments().mid(1))) {
            printer.emplace(prefs.get_system_log_file());
            result = QApplication::exec();
        }
        app.ExitInstance();
    }
    if (printer)
        printer->print_new_lines();
    return result;
}
