#pragma once
// Lines of the system log written by the core's services. Nothing is written
// when there is no system log, and no failure reaches the caller.

#include <string>

void log_error_line(const std::wstring& text);
void log_info_line(const std::wstring& text);

// The line for a process-wide list that does not exist:
// Initializer Error: "<list name>" pointer is NULL.
void log_missing_list(const std::wstring& list_name);
