#pragma once
// The journal of the calls a virtual press got: "journal.txt" in its output
// folder, one line per call, "<local time>\t<call>", appended. Each line is
// written with one append, so lines from several threads never mix; a line
// that cannot be written is dropped, since the journal only reports.

#include <string>

namespace virtual_press {

// Appends the line to the journal of the folder (UTF-8 path).
void journal(const std::string& folder, const std::string& call);

// The journal's file in the folder.
std::string journal_path(const std::string& folder);

} // namespace virtual_press
