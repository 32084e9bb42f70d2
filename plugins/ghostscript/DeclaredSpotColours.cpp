#include "DeclaredSpotColours.h"

#include <algorithm>
#include <utility>

namespace gs_rip {

namespace {

constexpr std::string_view keyword = "%%DocumentCustomColors:";
constexpr std::string_view continuation = "%%+";
// Longer lines are no comment worth reading; their start is enough to tell.
constexpr size_t longest_line = 1024;

// A comment's value without its leading blanks.
std::string_view value_of(std::string_view line, size_t after) {
    const std::string_view rest = line.substr(after);
    const size_t start = rest.find_first_not_of(" \t");
    return start == std::string_view::npos ? std::string_view() : rest.substr(start);
}

// Where the first line of text ends (its CR or LF), npos when it goes on.
// A job's input is mostly lines of image data, megabytes of them: one test a
// byte, not a search of the two ends for each.
size_t line_end(std::string_view text) {
    const auto end =
        std::find_if(text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; });
    return end == text.end() ? std::string_view::npos : size_t(end - text.begin());
}

} // namespace

bool DeclaredSpotColours::scan(std::string_view input) {
    while (!declared_ && !input.empty()) {
        // CR LF ends one line, not two: the LF is no empty line between a
        // comment and its continuation.
        if (std::exchange(after_cr_, false) && input.front() == '\n') {
            input.remove_prefix(1);
            continue;
        }
        const size_t end = line_end(input);
        const std::string_view piece = input.substr(0, end);
        // A line that does not begin with "%" is no comment: its first byte
        // is all that need be held of it.
        const bool comment = line_.empty() ? piece.starts_with('%') : line_[0] == '%';
        const size_t held = comment ? longest_line : 1;
        line_.append(piece.substr(0, held - std::min(line_.size(), held)));
        if (end == std::string_view::npos)
            break;
        take_line(line_);
        line_.clear();
        after_cr_ = input[end] == '\r';
        input.remove_prefix(end + 1);
    }
    return declared_;
}

void DeclaredSpotColours::take_line(std::string_view line) {
    const bool comment = line.rfind(keyword, 0) == 0;
    if (!comment && !(continuing_ && line.rfind(continuation, 0) == 0)) {
        continuing_ = false;
        return;
    }
    const std::string_view value = value_of(line, comment ? keyword.size() : continuation.size());
    declared_ = !value.empty() && value.rfind("(atend)", 0) != 0;
    // The colours may all stand on the lines that continue the comment.
    continuing_ = value.empty();
}

} // namespace gs_rip
