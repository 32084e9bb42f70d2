#pragma once
// What the log tests share: the English catalogue the build made (its date and
// time formats and error texts), a fixed time zone, the bytes of a file, and
// every line of a log read back.

#include "foundation/LogFile.h"
#include "foundation/TextCatalogue.h"
#include "support/BuildTree.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

// Local time is UTC while it lives, so time texts are the same on every machine.
class ScopedUtc {
public:
    ScopedUtc() {
        if (const char* tz = std::getenv("TZ"))
            previous_ = tz;
        setenv("TZ", "UTC0", 1);
        tzset();
    }
    ~ScopedUtc() {
        if (previous_)
            setenv("TZ", previous_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    ScopedUtc(const ScopedUtc&) = delete;
    ScopedUtc& operator=(const ScopedUtc&) = delete;

private:
    std::optional<std::string> previous_;
};

// 2024-03-05 14:07:09 UTC.
constexpr std::time_t fixed_time = 1709647629;

inline std::string read_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// ASCII text as UTF-16LE bytes, spelled out byte by byte for golden data.
inline std::string ascii_utf16le(std::string_view text) {
    std::string out;
    for (const char c : text) {
        out += c;
        out += '\0';
    }
    return out;
}

// Every line of the log, each read whole through get_line.
inline std::vector<std::wstring> read_lines(LogFile& log) {
    std::vector<std::wstring> lines;
    for (int32_t i = 0; i < log.line_count(); ++i) {
        std::vector<wchar_t> buffer(size_t(log.line_length(i)) + 1, L'#');
        log.get_line(i, buffer.data(), int32_t(buffer.size()));
        lines.emplace_back(buffer.data());
    }
    return lines;
}

} // namespace test_support
