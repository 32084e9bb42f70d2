#pragma once
// What Ghostscript said on its error output while it converted a PDF file,
// sorted from its chatter: the start-up banner, the pages it went through,
// the stacks it dumps with a PostScript error and its plea to tell the
// file's author are left out; every line that says what went wrong is kept,
// whole and in order. Any thread.

#include <string>
#include <string_view>

namespace pdf_converter {

struct GhostscriptMessages {
    // The lines that say something, one after the other; empty when
    // Ghostscript said nothing of the file.
    std::string said;
    // Ghostscript found the file damaged: it repaired it, or passed over
    // what it could not read ("**** Error:"), so what it made of the file
    // may differ from it.
    bool damaged = false;
};

GhostscriptMessages read_ghostscript_messages(std::string_view output);

} // namespace pdf_converter
