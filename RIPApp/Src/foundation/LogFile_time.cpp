// The time texts of the logs: local time in the catalogue's date and time
// formats (strftime notation).
#include "LogFile.h"

#include <algorithm>
#include <cwchar>

namespace {

// Room for any time text a sensible translation makes; what exceeds the
// time text's limit is cut, so a long format never gives an empty text.
constexpr size_t format_buffer = 256;

} // namespace

std::wstring LogFile::format_time(std::time_t t) const {
    return format_local(t, date_format_ + L" " + time_format_, L" ");
}

std::wstring LogFile::format_time_tab(std::time_t t) const {
    return format_local(t, date_format_ + L"\t" + time_format_, L" \t ");
}

std::wstring LogFile::blank_if_empty(const std::wstring& text) {
    return text.empty() ? std::wstring(L" ") : text;
}

// fallback stands for no time (0) and for a time that could not be formatted,
// so that a time column is never empty.
std::wstring LogFile::format_local(std::time_t t, const std::wstring& format,
                                   const wchar_t* fallback) const {
    std::tm local{};
    if (t == 0 || localtime_r(&t, &local) == nullptr)
        return fallback;
    wchar_t buffer[format_buffer];
    const size_t length = std::wcsftime(buffer, format_buffer, format.c_str(), &local);
    if (length == 0)
        return fallback;
    return std::wstring(buffer, std::min(length, max_time_text));
}
