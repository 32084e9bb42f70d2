#pragma once
// Converting a PDF file to PostScript with Ghostscript's PostScript output
// device, in a "gs" process of its own (the interpreter plug-in holds the
// one library instance a process may have), started the platform's one way
// (an argument vector, never a shell; it dies with the server). A
// conversion can be stopped and is bounded in time; either way "gs" is
// ended and reaped before the call returns. One call per job; any thread.
//
// A protected file's password is a secret: it never goes into the argument
// vector, which every user of the machine can read, nor into a file. It
// reaches "gs" through its standard input, as a hex string the PostScript
// run before the file defines, and it is never part of an error text.

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace pdf_converter {

struct ConversionResult {
    bool converted = false;
    bool stopped = false; // the sink or the stop question ended it
    // Why it failed: what Ghostscript said of the file, whole, or the
    // time-out.
    std::string error;
    // Ghostscript found the file damaged and printed what it could make of
    // it: the proof may differ from the file.
    bool damaged = false;
    // The file is protected and the password was missing or wrong.
    bool password_refused = false;
};

struct ConversionLimits {
    // Asked every tenth of a second and between pieces; true stops.
    std::function<bool()> stop_wanted = [] { return false; };
    std::chrono::milliseconds time_limit = std::chrono::minutes(15);
};

// Runs the conversion of pdf_path, opened with password when it is not
// empty, and hands the PostScript to sink piece by piece as it comes; a sink
// answering false stops the conversion.
ConversionResult convert_pdf(const std::string& program, const std::string& pdf_path,
                             const std::string& password,
                             const std::function<bool(std::string_view)>& sink,
                             const ConversionLimits& limits = {});

} // namespace pdf_converter
