#pragma once
// The page-alignment form: a PostScript page (two for a tray that prints both
// sides) that the operator prints on one tray, media type and size to measure
// where the press puts the image. Its text and numbers come from one token map
// expanded into four templates of the press model's data ("align_hdr.txt",
// "align_page1.txt", "align_page2.txt" for the back side, "align_tlr.txt" in
// "Plugins/<model data folder>/" of the program folder); the file is
// "align<N>.ps" in the Temp Files folder and is queued as a job at the head of
// the queue.
//
// Every text value of the token map is escaped for a PostScript string: the
// templates put texts between parentheses, and a tray, media or printer name
// could otherwise end the string and run as PostScript. Numbers and the "%"
// switches are written as they are.
//
// The form counter (the N of the next file, 0 to 32767) is process-wide; the
// page alignment dialog loads it from the user's profile and stores it back.
// User-interface thread only.

#include "Win/forms/TemplateExpander.h"
#include "jobs/PageAlignment.h"

#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <string>

class Printer;
class PrinterType;

namespace forms {

using TokenMap = std::map<std::string, std::string>;

// A page size in points, truncated from the PPD: the paper and the corners of
// its imageable area, in the page's own axes as it is fed (a "Transverse"
// size is turned: width with height, llx with lly, urx with ury).
struct PageGeometry {
    int32_t width = 0;
    int32_t height = 0;
    int32_t llx = 0;
    int32_t urx = 0;
    int32_t lly = 0;
    int32_t ury = 0;
};

// From the PPD of type. A size the PPD does not list (a custom size) takes
// the paper dimensions the type answers for its name and an imageable area of
// the whole paper.
PageGeometry page_geometry(PrinterType& type, const std::wstring& page_size);

// The range of each correction the dialog takes.
struct OffsetLimits {
    int32_t min_x = 0;
    int32_t max_x = 0;
    int32_t min_y = 0;
    int32_t max_y = 0;
};

// The active press model's range before any page size is known.
OffsetLimits initial_alignment_limits();
// The active press model's range for a page: on a band-limited press the
// maximum shrinks so that the image, rounded up to whole bands, still fits
// the press's largest image when moved.
OffsetLimits alignment_limits(const PageGeometry& page);

// The number of the next form file.
int32_t alignment_form_counter();
void set_alignment_form_counter(int32_t counter);

// What the form needs of the dialog: the printer being edited (its working
// copy) and the display texts the dialog shows for a media type and a page
// size name (empty for a name it does not list).
struct AlignmentFormSource {
    Printer& printer;
    std::function<std::wstring(const std::wstring&)> media_type_text;
    std::function<std::wstring(const std::wstring&)> page_size_text;
};

// The token map of the form for the alignment under test, the time printed
// being now.
TokenMap alignment_form_tokens(const PageAlignment& alignment, const AlignmentFormSource& source,
                               std::time_t now);

// The path of the next form file in folder: "align<counter>.ps", the counter
// moving on past names that exist, and once more past the one answered.
// Empty when every one of the 32768 names is taken.
std::wstring next_alignment_form_path(const std::wstring& folder, int32_t& counter);

// Writes the form into path from the templates in template_folder (ending
// with "/"): header, front page, back page when duplex, trailer. A template
// that cannot be read ends the writing; then, as when path cannot be
// created, the answer is false and no file is left.
bool write_alignment_form(const TokenMap& tokens, bool duplex, const std::wstring& template_folder,
                          const std::wstring& path);

// The press model's template folder in the program folder.
std::wstring alignment_template_folder();

// Generates the form for the alignment into the Temp Files folder with the
// process-wide counter; true, with output_path the file's full path, when it
// is complete, otherwise false with output_path empty.
bool generate_alignment_form(const PageAlignment& alignment, const AlignmentFormSource& source,
                             std::wstring& output_path);

// Generates the form and queues it as a job for the printer at the head of
// the queue, after writing the printer's working copy to the Printer List
// (ListManager::update, whose misuse error passes out to the caller). True
// when the job was queued; false when the form, a list or the job could not
// be made (the caller shows catalogue text 125). A missing list is logged.
bool queue_alignment_form(const PageAlignment& alignment, const AlignmentFormSource& source);

} // namespace forms
