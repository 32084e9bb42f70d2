#pragma once
// SystemLog: the server's event log ("slog.txt"), a LogFile whose lines are
//     time text, tab, message, tab, "1" for an error or "0" for information
// Created first at start-up and deleted last at shut-down; any thread may add
// lines (LogFile's lock).

#include "foundation/LogFile.h"

#include <ctime>
#include <functional>
#include <string>

// The time a line is stamped with; tests give a fixed one.
using LogClock = std::function<std::time_t()>;

class SystemLog : public LogFile {
public:
    // A line holds at most this many characters, time text, tabs and flag
    // included.
    static constexpr size_t max_line_length = 1023;

    // As LogFile (path, system_log_kind); an empty clock reads the system's.
    explicit SystemLog(const std::wstring& path, LogClock clock = {});

    // Adds a line stamped with the clock's time. The message's own tabs (and,
    // through add_line, its CRs and LFs) become blanks so it stays one field,
    // an empty message becomes " ", and a message too long for the line is
    // cut to fit. False when the line could not be written (add_line).
    virtual bool add(const std::wstring& message, bool is_error);

private:
    const LogClock clock_;
};
