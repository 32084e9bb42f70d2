#pragma once
// The server's system log as the core's services reach it, and the lines
// they write. Start-up makes the system log known once it exists and takes it
// back before deleting it; in between any thread may write (the log takes
// its own lock). Nothing is written when there is no system log, and no
// failure reaches the caller.
//
// A thread that outlives shut-down (a stage or a plug-in still finishing)
// never writes into a deleted log: lines go through a CountedLink, and taking
// the log back waits for the lines being written.

#include <functional>
#include <string>

class SystemLog;

// Null takes the log back; returns once no line is being written into the
// previous one, which its owner may then delete. The owner's thread only.
void set_system_log(SystemLog* log);
// Whether a system log is known now.
bool has_system_log();

// Runs work on the system log while it stays known (the clear and export
// commands); false, without running it, when there is none.
bool use_system_log(const std::function<void(SystemLog&)>& work);

void log_error_line(const std::wstring& text);
void log_info_line(const std::wstring& text);

// The line for a process-wide list that does not exist:
// Initializer Error: "<list name>" pointer is NULL.
void log_missing_list(const std::wstring& list_name);
