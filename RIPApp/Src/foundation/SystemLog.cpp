#include "SystemLog.h"

#include <algorithm>

SystemLog::SystemLog(const std::wstring& path, LogClock clock)
    : LogFile(path, system_log_kind),
      clock_(clock ? std::move(clock) : LogClock([] { return std::time(nullptr); })) {}

bool SystemLog::add(const std::wstring& message, bool is_error) {
    const std::wstring time = format_time(clock_());
    const std::wstring flag = is_error ? L"\t1" : L"\t0";
    // A tab in the message would split it into two fields when read back.
    std::wstring text = message;
    std::replace(text.begin(), text.end(), L'\t', L' ');
    const size_t room = max_line_length - time.size() - 1 - flag.size();
    if (text.size() > room)
        text.resize(room);
    return add_line(time + L"\t" + blank_if_empty(text) + flag);
}
