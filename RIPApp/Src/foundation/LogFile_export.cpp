// The export of a log as a narrow text file.
#include "LogFile.h"

#include "LogFileHandle_private.h"
#include "StringConversion_private.h"
#include "platform/Unicode.h"

#include <cstdio>
#include <unistd.h>

namespace {

// The whole text under the thread's locale when it can be; otherwise
// character by character, "?" standing for each one the locale lacks, so that
// one such character does not cost the whole line.
std::string narrow_or_marked(const std::wstring& text) {
    if (auto whole = narrow_checked(text))
        return *whole;
    std::string out;
    for (const wchar_t c : text)
        out += narrow_checked(std::wstring(1, c)).value_or("?");
    return out;
}

// Writes path + ".tmp" whole, flushes it to disk and renames it over path.
bool replace_file(const std::string& path, const std::string& bytes) {
    const std::string temporary = path + ".tmp";
    LogFileHandle file;
    if (!file.create(temporary))
        return false;
    const bool written = file.write_at(0, bytes) && file.sync();
    const bool closed = file.close();
    if (written && closed && std::rename(temporary.c_str(), path.c_str()) == 0)
        return true;
    ::unlink(temporary.c_str());
    return false;
}

} // namespace

bool LogFile::save_as(const std::wstring& path) {
    std::string text;
    {
        CriticalSectionLock guard(lock_);
        text = export_text();
    }
    return replace_file(platform::to_utf8(path), text);
}

std::string LogFile::export_text() {
    std::string text;
    const int32_t count = line_count();
    for (int32_t i = 0; i < count; ++i) {
        // Fresh for each line: an empty line exports as empty, not as the
        // line before it.
        std::wstring time;
        std::wstring message;
        get_entry(i, time, message);
        text += narrow_or_marked(time + L"\t" + message);
        text += "\r\n";
    }
    return text;
}
