/*
 * Writes a plain-text snapshot of the job queue and of the printers' trays and features, and
 * answers the path of the file. write_job_queue_dump opens the file in the first usable folder of
 * its list, writes one block per job row, then one block per printer found in the list. The rows
 * come in ready-made from the caller, while the printers are fetched from the list by id during
 * the writing. Lines end in CR LF, which the format strings carry themselves.
 */
#include "Win/forms/JobQueueDump.h"

#include "Win/forms/JobRow.h"
#include "foundation/FolderPaths.h"
#include "foundation/ProgramPaths.h"
#include "foundation/StringConversion.h"
#include "foundation/UniqueNames.h"
#include "jobs/PageAlignment.h"
#include "platform/KernelPath.h"
#include "platform/SpecialFolders.h"
#include "platform/Unicode.h"
#include "printers/Printer.h"
#include "printers/PrinterType.h"

#include <fmt/printf.h>

#include <fstream>
#include <memory>

namespace forms {

// Names and the ids handed to the plug-in's GetFeature; the order here is the order of the lines
// in the file. The array has exactly 40 entries: taking one out without lowering the size would
// leave a zero-filled entry that still gets a line.
const DumpFeature dump_features[40] = {
    {"HvHasMoreOptions", 1},
    {"HvCanBeAligned", 18},
    {"HvIgnoreExclusive", -1},
    {"HvUsesCompression", 7},
    {"HvReqXFactor", 8},
    {"HvReqYFactor", 9},
    {"HvHasCalibration", 10},
    {"HvWarnIfUncorrected", 11},
    {"HvNoUncorrectedProofFile", 12},
    {"HvNoUncorrectedHotFolder", 13},
    {"HvNoUncorrectedSpooler", 14},
    {"HvDoesCollating", 15},
    {"HvSupportsHvPage", 101},
    {"HvRequiresHvPage", 102},
    {"HvDoesMultipleCopies", 103},
    {"HvSupportsFrame", 104},
    {"HvSupportsLineByLine", 105},
    {"HvHasHighCapacityFeeder", 2013},
    {"HvHasExpandedImageArea", 2014},
    {"HvDoesDuplexing", 16},
    {"HvHasStapler", 17},
    {"HvHasSorterStapler", 2003},
    {"HvHasMailboxes", 2000},
    {"HvDoesFaceDownPrinting", 2001},
    {"HvHasSorter", 2002},
    {"HvHasStacker", 2004},
    {"HvHasTopTray", 2005},
    {"HvHasFinisher", 2006},
    {"HvHasFolder", 2007},
    {"HvHasSingleCatchTray", 2008},
    {"HvHasOffsetCatchTray", 2009},
    {"HvHasSignatureBookMaker", 2010},
    {"HvHasPaperPunch", 2011},
    {"HvHasScanner", 2012},
    {"HvCMYKPageCount", 1000},
    {"HvGrayPageCount", 1001},
    {"HvDefaultSharpening", 128},
    {"HvLowSharpenAlgorithm", 125},
    {"HvMediumSharpenAlgorithm", 126},
    {"HvHighSharpenAlgorithm", 127},
};

namespace {

// Shared by the heading of the queue and the heading of every printer.
constexpr const char* banner_line = "----------------------------------\r\n";

// A new dump file in the first folder that takes one; false when none does.
bool create_dump_file(const std::vector<std::wstring>& folders, std::wstring& path,
                      std::ofstream& out) {
    // Each folder must end with a slash, since the file name is simply appended; the slash is
    // trimmed only for the folder check. A folder that fails at any step is passed over for the
    // next one.
    for (const std::wstring& folder : folders) {
        if (folder.empty() ||
            ensure_folder(platform::trim_trailing_slashes(folder)) != folder_path_valid)
            continue;
        path = folder + L"JobQueueDump.txt";
        if (!create_unique_file(path, false))
            continue;
        // Bytes as formatted: the lines carry their own CR LF.
        out.open(platform::to_utf8(path), std::ios::binary | std::ios::trunc);
        // After a failed open the loop goes on, and a later successful open clears the stream's
        // error state. When false is answered, path may still hold the last name tried.
        if (out)
            return true;
    }
    return false;
}

// The printer the job is for: the one that prints it, else the first of the
// list's of its printer type; 0 when no printer serves that type.
int32_t printer_for(const JobRow& row, const std::vector<int32_t>& printer_ids,
                    ListManager<Printer>& printers) {
    if (row.printer_id > 0)
        return row.printer_id;
    // Each get hands over an object that the unique_ptr frees at the end of its turn. Ids without
    // a printer are skipped, type names are compared without regard to case, and the order of
    // printer_ids decides between printers of the same type.
    for (const int32_t id : printer_ids)
        if (const std::unique_ptr<Printer> printer{printers.get(id)})
            if (platform::equal_no_case(printer->get_type_name(), row.printer_type_name))
                return id;
    return 0;
}

// The size in KB as a number, the line naming its unit; empty while not known.
std::string size_in_kb(int64_t bytes) {
    // 1536 bytes give "1.5". Zero and negative sizes count as not known.
    return bytes > 0 ? fmt::sprintf("%.1f", static_cast<double>(bytes) / 1024.0) : std::string();
}

// The printer id is passed in because the row's own may be unset; printer_for has settled it
// beforehand, and 0 means that no printer was found.
void write_row(std::ostream& out, const JobRow& row, int32_t printer_id) {
    out << fmt::sprintf("\r\nRIP Job ID = %d\r\n", row.job_id);
    out << fmt::sprintf("  Printer ID = %d\r\n", printer_id);
    out << fmt::sprintf("  User Name = %s\r\n", narrow(row.job_name));
    out << fmt::sprintf("  File Name = %s\r\n", narrow(row.document_path));
    out << fmt::sprintf("  File Size (KB) = %s\r\n", size_in_kb(row.data_size));
    out << fmt::sprintf("  Media Type = %s\r\n", narrow(row.media_text));
    out << fmt::sprintf("  Media Size = %s\r\n", narrow(row.page_size_text));
    out << fmt::sprintf("  Target = %s\r\n", narrow(row.colour_text));
    out << fmt::sprintf("  # Pages = %s\r\n", narrow(row.pages_text));
    out << fmt::sprintf("  Job Status = %s\r\n", narrow(row.state_text));
    out << fmt::sprintf("  Job Message = %s\r\n", narrow(row.summary_text));
}

void write_printer(std::ostream& out, const Printer& printer) {
    out << "\r\n" << banner_line << "Printer Characteristics\r\n" << banner_line;
    out << fmt::sprintf("\r\nPrinter ID = %d\r\n", printer.get_id());
    out << fmt::sprintf("  Printer Type = %s\r\n", narrow(printer.get_type_name()));
    PrinterType& type = printer.get_printer_type();
    // Slots are numbered from 0, in the file as well. The slot name comes from the printer type,
    // while media, size and alignment belong to this printer.
    for (int32_t i = 0; i < printer.get_slot_count(); ++i) {
        const PageAlignment alignment = printer.get_slot_alignment(i);
        out << fmt::sprintf("  Tray %d Name = %s\r\n", i, narrow(type.get_input_slot_name(i)));
        out << fmt::sprintf("    Media Type = %s\r\n", narrow(printer.get_slot_media_type(i)));
        out << fmt::sprintf("    Media Size = %s\r\n", narrow(printer.get_slot_page_size(i)));
        // Front pair first, then back pair, each as x and y: a front of 3, -2 and a back of 0, 5
        // prints as (3, -2) (0, 5).
        out << fmt::sprintf("    Alignment = (%d, %d) (%d, %d)\r\n", alignment.front.first,
                            alignment.front.second, alignment.back.first, alignment.back.second);
    }
    for (const DumpFeature& feature : dump_features)
        write_feature_line(out, printer, feature.name, feature.id);
}

} // namespace

// The order is the preference: the program folder is tried first, and the user's data folder
// serves when the first cannot be written. The second is left out when the platform gives no data
// folder. The closing slash is needed by create_dump_file.
std::vector<std::wstring> job_queue_dump_folders() {
    std::vector<std::wstring> folders{get_program_folder()};
    const std::wstring data = platform::user_data_folder();
    if (!data.empty())
        folders.push_back(data + L"/varonyx/");
    return folders;
}

// A printer without a plug-in prints 0, which reads the same as a feature the plug-in answers with
// 0.
void write_feature_line(std::ostream& out, const Printer& printer, const char* name, int32_t id) {
    const InterfacePtr<IHvPrinter> plugin = printer.get_plugin();
    out << fmt::sprintf("  GetFeature(%s) = %d\r\n", name, plugin ? plugin->GetFeature(id) : 0);
}

std::string write_job_queue_dump(const std::vector<JobRow>& rows,
                                 const std::vector<int32_t>& printer_ids,
                                 ListManager<Printer>& printers,
                                 const std::vector<std::wstring>& folders) {
    std::wstring path;
    std::ofstream out;
    // An empty answer means that no folder took the file and nothing was written.
    if (!create_dump_file(folders, path, out))
        return {};
    out << banner_line << "RIP Job Queue\r\n" << banner_line;
    for (const JobRow& row : rows)
        write_row(out, row, printer_for(row, printer_ids, printers));
    // A printer that can no longer be fetched is left out, although a job row above may still name
    // its id.
    for (const int32_t id : printer_ids)
        if (const std::unique_ptr<Printer> printer{printers.get(id)})
            write_printer(out, *printer);
    // The stream is closed as the function returns, so the caller can open the file as soon as it
    // has the path.
    return platform::to_utf8(path);
}

} // namespace forms
