#pragma once
// The summary sheet: a PostScript file of the server's whole configuration,
// one page for each input method and one for each printer, written from the
// templates in "SummaryTemplates" beside the program into the Temp Files
// folder as "summary_info.ps" (or the next free numbered name) and queued as
// a job like any other, its input file not kept and its pages printed in
// reverse order.
//
// The file: "header.txt" once (the prolog; its tokens expand to nothing);
// per input method "summary_hf_hdr.txt" for a hot folder or
// "summary_sp_hdr.txt" for any other input, then "summary.txt"; per printer
// "printer_hdr.txt", "printer_cal.txt" when its type can be calibrated, and
// "printer_ftr.txt". Each page also gets HEADER, FOOTER_LEFT (the time the
// sheet was made) and FOOTER_RIGHT ("page n of m").
//
// With keep_unqueued (Ctrl held) the file is written and not queued. With
// dump (Shift held) the job queue dump is written after the input methods'
// pages, and every printer's plug-in is handed its path.
//
// Failures are silent, as for any printed form: a list that is missing is
// written to the system log; a template that cannot be read stops the sheet
// there and the file, kept as far as it was written, is not queued.
//
// User-interface thread. The lists' locks are held only while their ids
// are copied; every item is read from a copy of its own.

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

struct JobRow;

namespace forms {

struct SummarySheetRun {
    bool keep_unqueued = false; // Ctrl
    bool dump = false;          // Shift
    std::time_t now = 0;
    // The queue window's rows, read when the dump is written.
    std::function<std::vector<JobRow>()> job_rows;
    // Where the dump may go (JobQueueDump.h).
    std::vector<std::wstring> dump_folders;
};

struct SummarySheetResult {
    std::wstring sheet_path; // empty when no file was made
    std::string dump_path;   // empty when no dump was written
    bool complete = false;   // every template was expanded
    int32_t job_id = 0;      // the queued job, 0 when none was queued
};

SummarySheetResult print_summary_sheet(const SummarySheetRun& run);

} // namespace forms
