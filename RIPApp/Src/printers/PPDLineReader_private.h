#pragma once
// The lines of a PPD file, as the reader takes them. Nothing outside
// printers/ includes this.
//
// A line ends at a carriage return or a line feed (neither is kept) or after
// 1023 bytes, the rest being read as the next line; empty lines are skipped,
// and a last line without a line end is read too. A keyword line whose value
// opens a quoted string without closing it ("*PageSize A4: " followed by
// PostScript on the next lines) runs on, line ends included, to the end of the
// line that closes the string.
//
// A string may hold a line that begins with "*" only when it is a block that
// *End closes: its closing quote ends its line and the next line is "*End".
// Otherwise the string was never closed where it should have been (a damaged
// file): its keyword line is dropped and noted by its line number, and reading
// goes on at that next keyword line, or at the file's end. Lines are views
// into the bytes the reader was made with, which must outlive it.

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

class PPDLineReader {
public:
    static constexpr size_t max_line = 1023;

    explicit PPDLineReader(std::string_view bytes) : bytes_(bytes) {}

    // The next line, or nothing at the end of the file.
    std::optional<std::string_view> next();

    // The line numbers (from 1) of the dropped keyword lines whose strings
    // were not closed, in file order.
    const std::vector<size_t>& unclosed_strings() const { return unclosed_; }

private:
    // The line from pos_, without its line end, which is passed over.
    std::string_view physical_line();
    // The first line in [from, to) that begins with "*", or npos.
    size_t keyword_line_within(size_t from, size_t to) const;
    // Whether the quote at close ends its line and "*End" begins the next.
    bool closes_block(size_t close) const;
    // The file's line number at pos (never less than the last one asked).
    size_t line_number_at(size_t pos);

    std::string_view bytes_;
    size_t pos_ = 0;
    size_t counted_to_ = 0;
    size_t lines_before_ = 0;
    std::vector<size_t> unclosed_;
};
