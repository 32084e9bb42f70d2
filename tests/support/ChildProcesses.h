#pragma once
// The children of this process that run a program, as /proc tells it: for
// tests that end a program the server started (the interpreter's worker) to
// see what the server makes of it.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace test_support {

struct ChildProcess {
    pid_t pid = 0;
    // The state letter /proc gives: 'Z' once it has ended, until it is reaped.
    char state = 0;
};

// program: the program's file name; the kernel keeps its first 15 bytes.
inline std::vector<ChildProcess> children_running(const std::string& program) {
    const std::string name = "(" + program.substr(0, 15) + ")";
    std::vector<ChildProcess> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        // pid (name) state parent ...: the name ends at the last ')'.
        if (!std::getline(stat, line) || line.find(name) == std::string::npos)
            continue;
        ChildProcess child;
        pid_t parent = 0;
        if (std::sscanf(line.c_str() + line.rfind(')') + 1, " %c %d", &child.state, &parent) != 2 ||
            parent != ::getpid())
            continue;
        child.pid = std::atoi(line.c_str());
        found.push_back(child);
    }
    return found;
}

} // namespace test_support
