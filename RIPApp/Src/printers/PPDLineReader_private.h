#pragma once
// The lines of a PPD file, as the reader takes them. Nothing outside
// printers/ includes this.
//
// A line ends at a carriage return or a line feed (neither is kept) or after
// 1023 bytes, the rest being read as the next line; empty lines are skipped,
// and a last line without a line end is read too. A keyword line whose value
// opens a quoted string without closing it ("*PageSize A4: " followed by
// PostScript on the next lines) runs on, line ends included, to the end of the
// line that closes the string; a string the file never closes drops its line
// and ends the file. Lines are views into the bytes the reader was made with,
// which must outlive it.

#include <cstddef>
#include <optional>
#include <string_view>

class PPDLineReader {
public:
    static constexpr size_t max_line = 1023;

    explicit PPDLineReader(std::string_view bytes) : bytes_(bytes) {}

    // The next line, or nothing at the end of the file.
    std::optional<std::string_view> next();

private:
    // The line from pos_, without its line end, which is passed over.
    std::string_view physical_line();

    std::string_view bytes_;
    size_t pos_ = 0;
};
