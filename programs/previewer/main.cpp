// The page previewer: shows the job's page previews the server names on the
// command line (PreviewerArguments.h), and closes when the server asks it to
// with SIGTERM, as a window closed by its user would.
#include "PreviewerArguments.h"
#include "PreviewerWindow.h"

#include <QApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int termination_pipe[2] = {-1, -1};

// A signal handler may only write: the event loop reads the byte and quits.
void on_termination(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(termination_pipe[1], &byte, 1);
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const auto arguments = read_previewer_arguments(argc, argv);
    if (!arguments) {
        std::fputs("usage: Previewer /L<language> [/V<page file name> ... /N<index>] <page path>\n",
                   stderr);
        return 2;
    }

    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, termination_pipe) != 0)
        return 1;
    QSocketNotifier notifier(termination_pipe[0], QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, &application, [] {
        char byte = 0;
        [[maybe_unused]] const ssize_t got = ::read(termination_pipe[0], &byte, 1);
        QApplication::closeAllWindows();
        QApplication::quit();
    });
    struct sigaction action = {};
    action.sa_handler = on_termination;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);

    PreviewerWindow window(arguments->page_paths(), arguments->shown);
    window.show();
    return QApplication::exec();
}
