#include "core/CoreLog.h"

// Written once the system log exists in the foundation.
void log_error_line(const std::wstring&) {}
void log_info_line(const std::wstring&) {}

void log_missing_list(const std::wstring& list_name) {
    log_error_line(L"Initializer Error: \"" + list_name + L"\" pointer is NULL.");
}
