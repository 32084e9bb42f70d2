#pragma once
// Whether a PDF file can go to the interpreter's PDF reader as it is: its
// header at its start, its last cross-reference section where its trailer
// says, no encryption, and no colour space of colourants of its own
// (/Separation, /DeviceN), looked for in its objects and in its object
// streams. A file that fails is converted to PostScript instead, whose
// conversion reports a repair, a wrong or missing password and a file it
// cannot read in Ghostscript's words, and whose spot colours the
// interpreter sees as a PostScript job's (its PDF reader names them only to
// a device drawing separations).

#include <string>
#include <string_view>

namespace pdf_converter {

bool reads_as_it_is(const std::string& pdf_path);

// The spot colours part of it, on the file's bytes: true when no object and
// no object stream names such a colour space; false too when an object
// stream cannot be read.
bool names_no_colourants_of_its_own(std::string_view pdf);

} // namespace pdf_converter
