#pragma once
// What the print stages share about a printer plug-in's answers: the
// catalogue texts of print output, the printer error (the plug-in's own
// status text when it gives one, else the host function that made the call)
// and the manual-feed rule.

#include <cstdint>

class IHvJobInfo;
class IHvPageOutput;

namespace print_text {

inline constexpr uint32_t printer_error = 0x80005;
inline constexpr uint32_t printer_says = 0x80006;
inline constexpr uint32_t manual_feed_aligned = 0x80007;
inline constexpr uint32_t page_file_unreadable =
    0x80008; // \@01 the page file, \@02 the page number

} // namespace print_text

// Throws osl_runtime_error: text 0x80005, then text 0x80006 and the status
// text when the page output's printer answers GetStatus with 3, else
// " (function)".
[[noreturn]] void throw_printer_error(IHvPageOutput* output, const wchar_t* function);

// A job with page alignments cannot be fed by hand: true when the job has
// them (the caller then throws manual_feed_aligned_error).
bool has_alignment(IHvJobInfo* job);
[[noreturn]] void throw_manual_feed_aligned();
