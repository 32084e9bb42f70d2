#pragma once
// LaunchedProcess: a program the server starts, waits for or may later ask
// to close: the page previewer, the relauncher and the server it starts
// again (through start_program, ProgramStart.h), the desktop's opener of
// documents and links (Win/views/DesktopOpen.h). The program is started by
// the platform's one way of starting programs (ChildProcess.h): from an
// argument vector, never through a shell, so nothing in an argument (a file
// name with blanks, quotes or ";") changes what runs; no file descriptor
// beyond standard input, output and error; the default signal handling; and,
// unless asked otherwise, ending with the server.
//
// Asking to close sends SIGTERM, the request a window program's user makes by
// closing its window; a program that does not react is left running. A
// thread of the object's own reaps the program when it ends, and only then
// lets its process id go, so a close never signals a process that merely
// took the id over. The object may go before the program: the reaper keeps
// what it needs.
//
// One owner thread; the reaper touches only the shared state under its lock.

#include <chrono>
#include <memory>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

class LaunchedProcess {
public:
    LaunchedProcess() = default;
    ~LaunchedProcess() = default;
    LaunchedProcess(const LaunchedProcess&) = delete;
    LaunchedProcess& operator=(const LaunchedProcess&) = delete;

    // Starts arguments[0] (a path, or a bare name looked for along PATH)
    // with the arguments, in working_folder when one is given; false, and
    // nothing kept, when it cannot be started. A relative program path is
    // taken from the current folder, whatever the working folder. A process
    // started before is forgotten, not closed: the caller closes it first
    // when it should go. ends_with_server false: the program outlives the
    // server (the relauncher, a document opened for the operator).
    // descriptors: {the program's number, the server's descriptor} it gets
    // beside standard input, output and error (a private channel).
    bool start(const std::vector<std::wstring>& arguments, const std::wstring& working_folder = {},
               bool ends_with_server = true,
               const std::vector<std::pair<int, int>>& descriptors = {});
    // 0 when none was started or it was forgotten.
    pid_t process_id() const;
    // Whether the started program has not ended yet.
    bool running() const;
    // Sends the close request to a running program and, with wait, gives it
    // up to wait to end; then forgets it. Whether it ended; its exit status
    // then goes to exit_status when given.
    bool ask_to_close(std::chrono::milliseconds wait, int* exit_status = nullptr);
    // Waits up to wait for the program to end by itself; whether it did.
    bool wait_for_end(std::chrono::milliseconds wait) const;
    // Waits without limit; false only when nothing was started.
    bool wait_for_end() const;
    // The exit status once the program has ended (-1 while it runs or when it
    // was ended by a signal).
    int exit_status() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};
