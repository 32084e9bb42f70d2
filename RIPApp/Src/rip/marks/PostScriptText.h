#pragma once
// Pieces of the PostScript text the server writes into pages: numbers,
// comment text and the Latin-1 font set-up (string literals are escaped by
// foundation/PostScriptString.h). Plain functions of their
// arguments; any thread.

#include <string>
#include <string_view>

// A length in points as a whole number, as "%1.0f" writes it, except that an
// exact half is rounded away from zero (224.5 gives "225", -0.5 "-1"): the
// text must not depend on the C library's tie rule or the rounding mode, and
// away from zero is how a coordinate is rounded by hand. A value that rounds
// to zero from below keeps its sign ("-0"), as "%1.0f" writes it.
std::string ps_number(double value);

// Text for the rest of a comment line: every carriage return and line feed
// becomes a blank, so the text cannot end the comment and start a line of
// PostScript of its own.
std::string single_line(std::string_view text);

// Makes a copy of the named font with ISO Latin-1 encoding under the name
// "<font>-ISOLatin1" and selects it at size points.
std::string select_latin1_font(std::string_view font, int size);
