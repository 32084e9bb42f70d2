#pragma once
// The template expander of the printed forms: one text template copied to an
// open output stream line by line, each "**KEY**" token replaced by the value
// the caller's map holds for KEY.
//
// The expander knows nothing of PostScript; the meaning of a value (a number,
// a piece of text, a "%" that makes a template line a PostScript comment) is
// agreed between a form's generator and its templates. The caller opens the
// output, expands one template after another into it (with one token map or
// another each time, so several templates make one file) and closes it.
//
// Line rules:
// - A template line ends at LF; a CR just before the LF belongs to the line
//   end. Every template line gives exactly one output line, ended with CR LF
//   whatever the template used.
// - Markers do not overlap: in "***KEY**" the opening marker is the first two
//   stars. A lone "**" with no closing marker after it is written unchanged. A
//   key the map does not hold makes its whole token vanish; "****" is the
//   token with the empty key. Values are written as they are and never scanned
//   again. A token never spans two lines.
// - A template that ends with a line end gives one more, empty, output line
//   (the read past its last line finds nothing and that is written too); an
//   empty template gives one empty line.
// - Lines of up to 2046 characters are handled whole; a longer line is split
//   into pieces of 2046 characters, each expanded and ended on its own.
//
// Runs on the calling thread; only reads the token map.

#include <map>
#include <ostream>
#include <string>

namespace forms {

// The longest template line expanded as one line.
constexpr std::size_t max_template_line = 2046;

// True when the template at template_path (a UTF-8 path) was opened, whatever
// followed; false when it could not be opened (missing, unreadable or not a
// file), and then nothing has been written. Errors of reading after the open
// and of the output stream are not reported.
bool expand_template(const std::map<std::string, std::string>& tokens,
                     const std::string& template_path, std::ostream& out);

} // namespace forms
