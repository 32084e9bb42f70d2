#pragma once
// The server's system log as the core's services reach it, and the lines
// they write. Start-up makes the system log known once it exists and takes it
// back before deleting it; in between any thread may write (the log takes
// its own lock). Nothing is written when there is no system log, and no
// failure reaches the caller.

#include <string>

class SystemLog;

// Null clears it.
void set_system_log(SystemLog* log);
SystemLog* get_system_log();

void log_error_line(const std::wstring& text);
void log_info_line(const std::wstring& text);

// The line for a process-wide list that does not exist:
// Initializer Error: "<list name>" pointer is NULL.
void log_missing_list(const std::wstring& list_name);
