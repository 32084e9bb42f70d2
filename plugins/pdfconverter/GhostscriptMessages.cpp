/*
 * Splits Ghostscript's error output into lines and joins those worth telling into one text, noting
 * on the way whether the file was damaged. A line loses its outer blanks and leading asterisks, is
 * dropped if it belongs to a stack dump, a plea or the chatter, and otherwise loses its product
 * prefix. Flags carry the dump and the plea from line to line, so the lines must be taken in
 * order.
 */
#include "GhostscriptMessages.h"

#include <algorithm>
#include <array>
#include <regex>

namespace pdf_converter {

namespace {

// A reason longer than this is a flood of the same complaint; the rest goes.
constexpr size_t most_said = 2000;

std::string_view trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    const size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Ghostscript marks what it wants seen with "****".
std::string_view unmarked(std::string_view text) {
    text = trimmed(text);
    while (text.starts_with('*'))
        text.remove_prefix(1);
    return trimmed(text);
}

bool is_chatter(const std::string& text) {
    static const std::array<std::regex, 3> patterns = {
        std::regex(R"(.*Ghostscript [0-9.]+ \([0-9-]+\))"), // the banner's first line
        std::regex(R"(Processing pages [0-9]+ through [0-9]+\.)"),
        std::regex(R"(Page [0-9]+)"),
    };
    static constexpr std::array<std::string_view, 5> openings = {
        "Copyright (C)", "This software is supplied under", "see the file COPYING",
        "Current allocation mode is", "Current file position is"};
    for (const std::string_view opening : openings)
        if (text.starts_with(opening))
            return true;
    // The whole line must match: "Page 3" is dropped, but "Page 3 has an error" is kept.
    for (const std::regex& pattern : patterns)
        if (std::regex_match(text, pattern))
            return true;
    return false;
}

bool opens_stack_dump(std::string_view text) {
    return text == "Operand stack:" || text == "Execution stack:" || text == "Dictionary stack:";
}

} // namespace

GhostscriptMessages read_ghostscript_messages(std::string_view output) {
    // "GPL Ghostscript 10.00.0: " before a message names the product only.
    static const std::regex product(R"(.*Ghostscript [0-9.]+:\s*(.*))");
    GhostscriptMessages messages;
    bool in_stack_dump = false, in_plea = false, last_was_item = false;
    while (!output.empty()) {
        const size_t end = std::min(output.find('\n'), output.size());
        const std::string_view raw = output.substr(0, end);
        output.remove_prefix(std::min(end + 1, output.size()));
        // Taken from the raw line, because text below has lost its indentation.
        const bool indented = raw.starts_with(' ') || raw.starts_with('\t');
        const bool item = raw.starts_with('\t');
        // The asterisks are required: "**** Error: ..." is a sign of damage, a bare "Error:
        // /undefined" is not.
        const bool marked_error =
            trimmed(raw).starts_with("**") && unmarked(raw).starts_with("Error:");
        std::string text(unmarked(raw));
        // A dump's lines are indented below its heading; a plea runs to the
        // next empty line.
        if (in_stack_dump && (indented || text.empty()))
            continue;
        // The first unindented line ends the dump and is then judged itself, as it may be the next
        // dump's heading.
        in_stack_dump = false;
        if (in_plea && !text.empty())
            continue;
        in_plea = false;
        if (text.empty() || is_chatter(text))
            continue;
        if (opens_stack_dump(text)) {
            in_stack_dump = true;
            continue;
        }
        if (std::smatch match; std::regex_match(text, match, product))
            text = match[1].str();
        if (text.empty())
            continue;
        if (text.starts_with("This file had errors that were repaired or ignored")) {
            messages.damaged = true;
            in_plea = true;
            continue;
        }
        if (text == "PDF file was repaired" || marked_error)
            messages.damaged = true;
        // Comes after the damage tests, so a late sign of damage still counts when the text is
        // full.
        if (messages.said.size() >= most_said)
            continue;
        // Two kept tab-indented lines in a row read as a list, "a; b"; other neighbours are parted
        // by a space.
        if (!messages.said.empty())
            messages.said += item && last_was_item ? "; " : " ";
        messages.said += text;
        last_was_item = item;
        // A text of 2001 characters keeps its first 2000 and gains the dots, 2003 in all, so later
        // lines fail the length test above.
        if (messages.said.size() > most_said)
            messages.said.replace(most_said, std::string::npos, "...");
    }
    return messages;
}

} // namespace pdf_converter
