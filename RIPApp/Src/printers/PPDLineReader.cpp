#include "printers/PPDLineReader_private.h"

#include "printers/PPDText_private.h"

namespace {

bool is_line_end(char c) { return c == '\r' || c == '\n'; }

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
    if (pos_ < bytes_.size() && is_line_end(bytes_[pos_]))
        ++pos_;
    return line;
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
        if (close == std::string_view::npos) {
            pos_ = bytes_.size();
            return std::nullopt;
        }
        size_t end = close + 1;
        while (end < bytes_.size() && !is_line_end(bytes_[end]))
            ++end;
        pos_ = end < bytes_.size() ? end + 1 : end;
        return bytes_.substr(start, end - start);
    }
    return std::nullopt;
}
