// The export of a log as a narrow text file.
#include "LogFile.h"

#include "StringConversion_private.h"
#include "platform/AtomicSave.h"
#include "platform/Unicode.h"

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

} // namespace

bool LogFile::save_as(const std::wstring& path) {
    std::string text;
    {
        CriticalSectionLock guard(lock_);
        text = export_text();
    }
    return platform::save_file(platform::to_utf8(path), text.data(), text.size()) == 0;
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
