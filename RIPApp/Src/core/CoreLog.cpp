#include "core/CoreLog.h"

#include "foundation/SystemLog.h"

#include <atomic>

namespace {

std::atomic<SystemLog*> system_log{nullptr};

void log_line(const std::wstring& text, bool is_error) {
    SystemLog* log = system_log.load();
    if (log == nullptr)
        return;
    try {
        log->add(text, is_error);
    } catch (...) {
    }
}

} // namespace

void set_system_log(SystemLog* log) { system_log.store(log); }
SystemLog* get_system_log() { return system_log.load(); }

void log_error_line(const std::wstring& text) { log_line(text, true); }
void log_info_line(const std::wstring& text) { log_line(text, false); }

void log_missing_list(const std::wstring& list_name) {
    log_error_line(L"Initializer Error: \"" + list_name + L"\" pointer is NULL.");
}
