#include "DeclaredSpotColours.h"

#include <algorithm>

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

} // namespace

bool DeclaredSpotColours::scan(std::string_view input) {
    while (!declared_ && !input.empty()) {
        const size_t end = input.find_first_of("\r\n");
        const std::string_view piece = input.substr(0, end);
        line_.append(piece.substr(0, longest_line - std::min(line_.size(), longest_line)));
        if (end == std::string_view::npos)
            break;
        take_line(line_);
        line_.clear();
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
