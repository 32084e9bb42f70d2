#pragma once
// What to start as a child process: the description the platform's one
// process start (ChildProcess.h) takes, and the one plug-ins hand to it
// through the host. Data only.

#include <string>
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

} // namespace platform
