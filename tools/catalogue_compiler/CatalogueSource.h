#pragma once
// The catalogue source: a plain text file, one text per line, kept sorted by
// id so that additions and changes read well in a diff.
//
//     # Comment lines begin with '#'; blank lines are ignored.
//     0x70001   The file "\@01" could not be opened (error \@02).
//     192       The system log could not be created.
//
// A line is the id (decimal, or hexadecimal after "0x"), blanks or tabs, and
// the text up to the end of the line. Blanks around the text are not part of
// it. Escapes: \t tab, \n line feed, \r carriage return, \s a blank (for a blank
// at either end), \\ a backslash. Any other backslash stays as it is, so the
// placeholders are written as they appear: \@01 .. \@09. Ids must rise from
// line to line. The file is UTF-8.

#include "CatalogueWriter.h"

#include <string>
#include <vector>

namespace catalogue_compiler {

// The entries of a source text; a malformed line raises CatalogueError whose
// text begins with "line N: ".
std::vector<CatalogueEntry> parse_catalogue_source(const std::string& source);

} // namespace catalogue_compiler
