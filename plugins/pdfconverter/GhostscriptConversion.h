#pragma once
// Converting a PDF file to PostScript with Ghostscript's PostScript output
// device, in a "gs" process of its own (the interpreter plug-in holds the
// one library instance a process may have), started with an argument
// vector, never through a shell. One call per job; any thread.

#include <functional>
#include <string>
#include <string_view>

namespace pdf_converter {

struct ConversionResult {
    bool converted = false;
    std::string error; // Ghostscript's own first error line when it failed
};

// Runs the conversion of pdf_path and hands the PostScript to sink piece by
// piece as it comes; a sink answering false stops the conversion.
ConversionResult convert_pdf(const std::string& program, const std::string& pdf_path,
                             const std::function<bool(std::string_view)>& sink);

} // namespace pdf_converter
