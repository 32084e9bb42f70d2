/*
 * Copies a template to a stream, replacing each name between two "**" markers by its value from
 * the token map. expand_template splits the text into lines and these into pieces of at most
 * max_template_line bytes; expand_line sees one piece at a time, so a marked name must lie within
 * one piece to be replaced.
 */
#include "Win/forms/TemplateExpander.h"

#include <fstream>
#include <string_view>
#include <sys/stat.h>

namespace forms {

namespace {

constexpr std::string_view marker = "**";

// With N set to 3, "Page **N** of 5" becomes "Page 3 of 5". An unknown name is dropped with its
// markers, a "**" without a partner stays as text, and values are not searched for further names.
void expand_line(const std::map<std::string, std::string>& tokens, std::string_view line,
                 std::ostream& out) {
    std::size_t scan = 0;
    while (scan < line.size()) {
        const std::size_t open = line.find(marker, scan);
        if (open == std::string_view::npos)
            break;
        const std::size_t close = line.find(marker, open + marker.size());
        if (close == std::string_view::npos)
            break;
        out << line.substr(scan, open - scan);
        const std::size_t key_start = open + marker.size();
        const auto value = tokens.find(std::string(line.substr(key_start, close - key_start)));
        if (value != tokens.end())
            out << value->second;
        scan = close + marker.size();
    }
    if (scan < line.size())
        out << line.substr(scan);
}

bool is_file(const std::string& path) {
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

} // namespace

bool expand_template(const std::map<std::string, std::string>& tokens,
                     const std::string& template_path, std::ostream& out) {
    // A folder opens for reading here but never on the platform the forms
    // come from; it is no template.
    if (template_path.find('\0') != std::string::npos || !is_file(template_path))
        return false;
    std::ifstream in(template_path, std::ios::binary);
    if (!in)
        return false;
    std::string line;
    bool at_end = false;
    while (!at_end) {
        std::getline(in, line);
        at_end = in.eof() || in.fail();
        if (!at_end && !line.empty() && line.back() == '\r')
            line.pop_back();
        const std::string_view whole(line);
        std::size_t piece = 0;
        // The body runs at least once, so an empty line still gets its CR LF.
        do {
            expand_line(tokens, whole.substr(piece, max_template_line), out);
            out << "\r\n";
            out.flush();
            piece += max_template_line;
        } while (piece < whole.size());
    }
    return true;
}

} // namespace forms
