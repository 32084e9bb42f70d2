/*
 * Sends lines to the system log through one counted link, which is built on first use and has no
 * log until set_system_log gives it one. Error and info lines differ only in the flag passed to
 * log_line.
 */
#include "core/CoreLog.h"

#include "foundation/CountedLink.h"
#include "foundation/SystemLog.h"

namespace {

CountedLink<SystemLog>& system_log() {
    static CountedLink<SystemLog> link;
    return link;
}

void log_line(const std::wstring& text, bool is_error) {
    // Exceptions stop here, so a line that cannot be written does not disturb the work that
    // reports it.
    try {
        system_log().use([&](SystemLog& log) { log.add(text, is_error); });
    } catch (...) {
    }
}

} // namespace

void set_system_log(SystemLog* log) {
    system_log().set(log);
}
bool has_system_log() {
    return system_log().linked();
}

bool use_system_log(const std::function<void(SystemLog&)>& work) {
    return system_log().use([&](SystemLog& log) { work(log); });
}

void log_error_line(const std::wstring& text) {
    log_line(text, true);
}
void log_info_line(const std::wstring& text) {
    log_line(text, false);
}

void log_missing_list(const std::wstring& list_name) {
    log_error_line(L"Initializer Error: \"" + list_name + L"\" pointer is NULL.");
}
