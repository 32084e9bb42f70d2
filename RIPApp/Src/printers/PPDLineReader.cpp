/*
 * Cuts the bytes of a PPD into lines, joining a quoted value that spans several lines into one
 * view. In next, physical_line moves pos_ on, opens_string decides whether the line runs on, and
 * keyword_line_within and closes_block tell a real block from a string that was never closed.
 */
#include "printers/PPDLineReader_private.h"

#include "printers/PPDText_private.h"

namespace {

bool is_line_end(char c) {
    return c == '\r' || c == '\n';
}

// A keyword line ("*Keyword option: value", not a "*%" comment) whose value
// begins with a double quote and holds no second one.
bool opens_string(std::string_view line) {
    if (line.size() < 2 || line[0] != '*' || line[1] == '%')
        return false;
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos)
        return false;
    const std::string_view value = ppd_text::trim_leading(line.substr(colon + 1));
    return value.starts_with('"') && value.find('"', 1) == std::string_view::npos;
}

} // namespace

std::string_view PPDLineReader::physical_line() {
    const size_t start = pos_;
    while (pos_ < bytes_.size() && pos_ - start < max_line && !is_line_end(bytes_[pos_]))
        ++pos_;
    const std::string_view line = bytes_.substr(start, pos_ - start);
    // Just one character is passed over, so "\r\n" leaves an empty line behind, which next skips.
    if (pos_ < bytes_.size() && is_line_end(bytes_[pos_]))
        ++pos_;
    return line;
}

size_t PPDLineReader::keyword_line_within(size_t from, size_t to) const {
    // With to at npos the search covers the rest of the bytes and ends when find itself answers
    // npos.
    for (size_t at = bytes_.find('*', from); at < to; at = bytes_.find('*', at + 1))
        if (at > 0 && is_line_end(bytes_[at - 1]))
            return at;
    return std::string_view::npos;
}

bool PPDLineReader::closes_block(size_t close) const {
    size_t at = close + 1;
    while (at < bytes_.size() && ppd_text::is_blank(bytes_[at]))
        ++at;
    if (at < bytes_.size() && !is_line_end(bytes_[at]))
        return false;
    // This passes "\r\n" and also empty lines before "*End".
    while (at < bytes_.size() && is_line_end(bytes_[at]))
        ++at;
    return bytes_.substr(at).starts_with("*End");
}

// Counting resumes where the last call stopped, so the bytes are walked once over all calls and
// pos must not go backwards. A "\r\n" counts once, at its line feed.
size_t PPDLineReader::line_number_at(size_t pos) {
    for (; counted_to_ < pos; ++counted_to_) {
        const char c = bytes_[counted_to_];
        if (c == '\n' ||
            (c == '\r' && (counted_to_ + 1 == bytes_.size() || bytes_[counted_to_ + 1] != '\n')))
            ++lines_before_;
    }
    return lines_before_ + 1;
}

std::optional<std::string_view> PPDLineReader::next() {
    while (pos_ < bytes_.size()) {
        const size_t start = pos_;
        const std::string_view line = physical_line();
        if (line.empty())
            continue;
        if (!opens_string(line))
            return line;
        const size_t close = bytes_.find('"', start + line.size());
        const size_t keyword = keyword_line_within(start + line.size(), close);
        // In '*PageSize A4: "abc' followed by '*PageSize A3: "x"', the next quote is the one
        // before x. A keyword line starts ahead of it and x follows it, so the A4 line is dropped
        // and reading goes on at A3.
        if (keyword != std::string_view::npos &&
            (close == std::string_view::npos || !closes_block(close))) {
            unclosed_.push_back(line_number_at(start));
            pos_ = keyword;
            continue;
        }
        if (close == std::string_view::npos) {
            unclosed_.push_back(line_number_at(start));
            pos_ = bytes_.size();
            return std::nullopt;
        }
        size_t end = close + 1;
        // Text after the closing quote, up to the line end, stays part of the line.
        while (end < bytes_.size() && !is_line_end(bytes_[end]))
            ++end;
        pos_ = end < bytes_.size() ? end + 1 : end;
        return bytes_.substr(start, end - start);
    }
    return std::nullopt;
}
