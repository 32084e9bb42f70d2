/*
 * Turns the text of a catalogue source into a list of entries with strictly rising ids. Each line
 * is trimmed, split at its first blank or tab, and its two halves are decoded separately: the id
 * as a number, the text through its escapes and then from UTF-8. The helpers report errors without
 * knowing where they are; the line loop catches these and puts the line number in front. The first
 * bad line ends the parse, so the caller gets a complete list or an exception.
 */
#include "CatalogueSource.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>

namespace catalogue_compiler {
namespace {

bool is_blank(char c) {
    // The carriage return counts as a blank so that lines ending in CR LF parse like those ending
    // in LF.
    return c == ' ' || c == '\t' || c == '\r';
}

std::string trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && is_blank(s[b]))
        ++b;
    while (e > b && is_blank(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

std::string unescape(const std::string& raw) {
    std::string out;
    out.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        // A backslash at the very end has nothing to escape and is copied like an ordinary
        // character.
        if (raw[i] != '\\' || i + 1 == raw.size()) {
            out += raw[i];
            continue;
        }
        switch (raw[i + 1]) {
        case 't':
            out += '\t';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 's':
            out += ' ';
            break;
        case '\\':
            out += '\\';
            break;
        default:
            out += '\\';
            // This continues the for loop, skipping the extra ++i below, so the character after
            // the backslash is handled on the next pass: \@01 comes out unchanged.
            continue; // kept as it is: the placeholders \@01 .. \@09
        }
        // Steps over the second character of the escape. Without it the second backslash of \\s
        // would start an escape of its own.
        ++i;
    }
    return out;
}

uint32_t parse_id(const std::string& token) {
    // strtoull accepts a sign and negates within the unsigned range, so -18446744073709551615
    // would come out as 1; signs are refused beforehand.
    if (token.empty() || token[0] == '-' || token[0] == '+')
        throw CatalogueError("the line does not begin with an id");
    errno = 0;
    char* end = nullptr;
    // Base 0 takes the radix from the prefix, so 192 and 0x7000a both parse. errno is cleared
    // first because strtoull sets it on overflow but does not reset it on success.
    const unsigned long long id = std::strtoull(token.c_str(), &end, 0);
    if (*end != '\0' || errno != 0 || id > 0xFFFFFFFFull)
        throw CatalogueError("\"" + token + "\" is not an id");
    return static_cast<uint32_t>(id);
}

} // namespace

std::vector<CatalogueEntry> parse_catalogue_source(const std::string& source) {
    std::vector<CatalogueEntry> entries;
    std::istringstream in(source);
    std::string line;
    for (int line_number = 1; std::getline(in, line); ++line_number) {
        try {
            const std::string content = trim(line);
            if (content.empty() || content[0] == '#')
                continue;
            // The content is already trimmed, so "6" followed by blanks has no separator left and
            // is refused here. Where there is one, a non-blank character follows it and the text
            // cannot be empty.
            const size_t split = content.find_first_of(" \t");
            if (split == std::string::npos)
                throw CatalogueError("the id has no text");
            const uint32_t id = parse_id(content.substr(0, split));
            // Trimming has to come before unescaping; the other way round, the blanks written as
            // \s at either end would be cut off.
            const std::string text = unescape(trim(content.substr(split)));
            const std::wstring wide = platform::from_utf8(text);
            // Malformed bytes do not survive the trip to wide characters and back, so a difference
            // reveals them.
            if (platform::to_utf8(wide) != text)
                throw CatalogueError("the text is not valid UTF-8");
            if (!entries.empty() && id <= entries.back().id)
                throw CatalogueError("ids must rise from line to line");
            if (!is_valid_id(id))
                throw CatalogueError("groups and numbers run from 0 and 1 to 32767");
            entries.push_back({id, wide});
        } catch (const CatalogueError& e) {
            throw CatalogueError("line " + std::to_string(line_number) + ": " + e.what());
        }
    }
    return entries;
}

} // namespace catalogue_compiler
