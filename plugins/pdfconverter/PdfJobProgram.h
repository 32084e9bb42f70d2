#pragma once
// A PDF file as a PostScript job that the interpreter's own PDF reader
// draws: the program, the file's bytes as they are, and the program's end.
// The interpreter copies the bytes to a file of its own (the reader needs
// to move about in the file) and draws it page by page, each page's size
// asked through setpagedevice as a PostScript document asks for it, so that
// the interpreter places it on the job's media. This spares the conversion
// to PostScript and the interpreter's second reading of the document.

#include "GhostscriptConversion.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace pdf_converter {

// Hands the program with the file's bytes to sink piece by piece; stopped
// when the sink answers false or the stop question says so. An error when
// the file cannot be read whole.
ConversionResult send_pdf_job(const std::string& pdf_path,
                              const std::function<bool(std::string_view)>& sink,
                              const ConversionLimits& limits = {});

// What comes before the file's length bytes.
std::string pdf_job_opening(uint64_t length);
// What comes after them.
std::string_view pdf_job_closing();

} // namespace pdf_converter
