#pragma once
// The one way the server and its plug-ins start another program: the
// interpreter's worker, "gs" for PDF, the previewer, the relauncher, the
// desktop's opener.
//
// The program gets an argument vector, never a shell, so nothing in an
// argument (quotes, "$( )", ";", blanks) changes what runs. It inherits
// standard input, output and error and exactly the descriptors the caller
// names, none other, whatever the server holds open. Every signal starts at
// its default with none blocked. Unless asked otherwise it dies with the
// server (SIGKILL when the server's process ends, however it ends), so no
// worker or "gs" outlives a crashed or killed server.
//
// The kernel ends such a child when the thread that started it ends, not
// the process, so every child is started by one thread of this layer that
// lives until the process ends. Any thread may call; the caller reaps the
// child (waitpid) as before.

#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace platform {

struct ChildSpec {
    // arguments[0] is the program: a path, or a bare name looked for along
    // PATH. A relative path is taken from the server's current folder.
    std::vector<std::string> arguments;
    // Where the child starts; empty: the server's current folder.
    std::string working_folder;
    // {the child's number, the server's descriptor}: the descriptors the
    // child gets beside standard input, output and error (which these may
    // replace).
    std::vector<std::pair<int, int>> descriptors;
    // False for a program that must outlive the server (the relauncher, a
    // document opened for the operator).
    bool ends_with_server = true;
};

// Starts the child and answers its process id; -1 when it could not be
// started (no such program, a working folder that cannot be entered), with
// errno set.
pid_t start_child(const ChildSpec& spec);

// The program a bare name stands for along PATH, or the name itself when it
// holds a "/"; empty when none is found.
std::string find_program(const std::string& name);

} // namespace platform
