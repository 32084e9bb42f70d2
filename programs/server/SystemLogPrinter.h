#pragma once
// Prints the lines a run added to the system log file: the file is noted
// before the core starts and read again after it has stopped.

#include <cstdint>
#include <string>

class SystemLogPrinter {
public:
    // Notes how much of the log file at path exists.
    explicit SystemLogPrinter(std::wstring path);
    // Prints each line added since, as "time  message", errors marked.
    void print_new_lines() const;

private:
    std::wstring path_;
    uintmax_t start_ = 0;
};
