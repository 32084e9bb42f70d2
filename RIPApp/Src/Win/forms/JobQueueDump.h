#pragma once
// The job queue dump: a plain text file of every job row the queue window
// shows and of every printer with its trays, their alignments and its
// plug-in's answer to each printer feature id, written on request beside the
// summary sheet for whoever diagnoses the server. Lines end in CR LF and are
// written whole, however long their texts.
//
// "JobQueueDump.txt" goes to the program folder, or to the user's data
// folder when the server may not write there (an installation owned by
// another account); a dump never replaces an earlier one but takes the next
// free numbered name ("JobQueueDump~00.txt").
//
// User-interface thread: the rows are the document's, and printers are
// copied one at a time under the list's lock.

#include "foundation/ListManager.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

class Printer;
struct JobRow;

namespace forms {

// The printer features the dump asks, in the order it writes them.
struct DumpFeature {
    const char* name;
    int32_t id;
};
extern const DumpFeature dump_features[40];

// Where a dump may go, in the order tried: the program folder, then
// "varonyx" in the user's data folder. Each ends with "/".
std::vector<std::wstring> job_queue_dump_folders();

// Writes the dump into the first of folders where a new file can be made,
// and answers its path (UTF-8); empty when no dump was written.
std::string write_job_queue_dump(const std::vector<JobRow>& rows,
                                 const std::vector<int32_t>& printer_ids,
                                 ListManager<Printer>& printers,
                                 const std::vector<std::wstring>& folders);

// "  GetFeature(<name>) = <answer>" for the printer's plug-in.
void write_feature_line(std::ostream& out, const Printer& printer, const char* name, int32_t id);

} // namespace forms
