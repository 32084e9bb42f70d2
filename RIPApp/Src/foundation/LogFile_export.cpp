// The export of a log as a narrow text file.
#include "LogFile.h"

#include "StringConversion_private.h"
#include "platform/Unicode.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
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

bool write_all(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

// Writes path + ".tmp" whole, flushes it to disk and renames it over path.
bool replace_file(const std::string& path, const std::string& bytes) {
    const std::string temporary = path + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    const bool written = write_all(fd, bytes) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (written && closed && std::rename(temporary.c_str(), path.c_str()) == 0)
        return true;
    ::unlink(temporary.c_str());
    return false;
}

} // namespace

bool LogFile::save_as(const std::wstring& path) {
    std::string text;
    {
        lock_.enter();
        CriticalSectionGuard guard(&lock_);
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
