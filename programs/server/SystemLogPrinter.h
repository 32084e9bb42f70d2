#pragma once
// Prints the lines a run adds to the system log file: the file is noted
// before the core starts, then read again as the run goes on and once more
// after the core has stopped, each line printed once.

#include <cstdint>
#include <string>

class SystemLogPrinter {
public:
    // Notes how much of the log file at path exists.
    explicit SystemLogPrinter(std::wstring path);
    // Prints each whole line added since the last call, as "time  message",
    // errors marked.
    void print_new_lines();

private:
    std::wstring path_;
    uintmax_t start_ = 0;
};
