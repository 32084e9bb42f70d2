/*
 * Builds a PostScript test page for one tray, media type and page size and puts it at the front of
 * the job list. queue_alignment_form drives the whole path: generate_alignment_form picks a free
 * file name, turns the alignment and the printer's data into a token map and has the templates
 * expanded into that file, and the result then becomes a job. The page geometry and offset limits
 * feed the margins and scales of the token map. The file number lives in form_counter, which moves
 * on with each generated name, so calls must not overlap.
 */
#include "Win/forms/AlignmentForm.h"

#include "core/CoreLog.h"
#include "core/HalvionPrefs.h"
#include "core/PressModel.h"
#include "core/contract/IHvPPDInfo.h"
#include "foundation/FileUtilities.h"
#include "foundation/FolderSpec.h"
#include "foundation/PostScriptString.h"
#include "foundation/ProgramPaths.h"
#include "foundation/StringConversion.h"
#include "foundation/TextCatalogue.h"
#include "jobs/Job.h"
#include "jobs/JobDefaults.h"
#include "jobs/JobList.h"
#include "platform/KernelPath.h"
#include "platform/Unicode.h"
#include "printers/Printer.h"
#include "printers/PrinterList.h"
#include "printers/PrinterType.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <sys/stat.h>
#include <utility>

namespace forms {

namespace {

// Catalogue texts of the form.
constexpr uint32_t text_qrx = 500;
constexpr uint32_t text_fold = 126;
constexpr uint32_t text_front_side = 127;
constexpr uint32_t text_back_side = 128;
constexpr uint32_t text_align_title = 129;
constexpr uint32_t text_instr_title = 130;
constexpr uint32_t text_back_offset = 131;
constexpr uint32_t text_front_offset = 132;
constexpr uint32_t text_image_size = 133;
// The instruction texts are two adjoining runs of catalogue numbers: 134 to 168 for large media
// and 169 to 173 for small. A change to either count must match the catalogue.
constexpr uint32_t first_large_instruction = 134;
constexpr int large_instructions = 35;
constexpr uint32_t first_small_instruction = 169;
constexpr int small_instructions = 5;

// The mask works as a modulus because the number of names, 32768, is a power of two.
constexpr int32_t counter_mask = 0x7fff;
constexpr int32_t counter_names = counter_mask + 1;
constexpr double small_media_mm = 150.0;
constexpr std::size_t printer_name_capacity = 32;

// Raster bands: 16 pixels at 400 dpi.
constexpr int32_t band_dpi = 400;
constexpr int32_t band_pixels = 16;

int32_t form_counter = 1;

// For numbers only, which go into the templates unescaped.
std::string number(int32_t value) {
    return std::to_string(value);
}
std::string ps_text(const std::string& text) {
    return escape_postscript_string(text);
}
// Narrowing comes first because the escaping works on the bytes that end up in the file.
std::string ps_text(const std::wstring& text) {
    return escape_postscript_string(narrow(text));
}

// An extent in points rounded up to whole bands and back to points.
int32_t band_rounded(int32_t extent) {
    // Worked in 64 bits so the products cannot overflow. An extent of 612 points is 3400 pixels,
    // which needs 213 bands or 3408 pixels, and that comes back as 613.44 points, rounded up to
    // 614. An extent of 792 is exactly 275 bands and stays 792.
    const int64_t pixels = int64_t(extent) * band_dpi / 72;
    const int64_t bands = (pixels + band_pixels - 1) / band_pixels;
    return static_cast<int32_t>((bands * band_pixels * 72 + band_dpi - 1) / band_dpi);
}

// The time in the C library's ctime form, without its line end.
std::string ctime_text(std::time_t now) {
    // asctime_r needs at least 26 bytes for a usual date. A time that cannot be converted gives an
    // empty text rather than an error.
    std::tm local{};
    char text[32] = {};
    if (localtime_r(&now, &local) == nullptr || asctime_r(&local, text) == nullptr)
        return {};
    std::string line(text);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    return line;
}

// A path that cannot be converted, or a stat that fails for another reason, also counts as not
// existing; a missing folder therefore shows only when the file is opened for writing.
bool file_exists(const std::wstring& path) {
    const auto kernel = platform::kernel_path(path);
    struct stat status;
    return kernel && ::stat(kernel->c_str(), &status) == 0;
}

} // namespace

PageGeometry page_geometry(PrinterType& type, const std::wstring& page_size) {
    PageGeometry g;
    InterfacePtr<IHvPPDInfo> ppd = type.get_ppd_info();
    // Without a PPD the index is -1, so the size takes the same route as one the PPD does not
    // list.
    const int32_t index = ppd ? ppd->FindPageSize(narrow(page_size).c_str()) : -1;
    if (index >= 0) {
        double width = 0, height = 0, llx = 0, lly = 0, urx = 0, ury = 0;
        ppd->GetPaperDimension(index, &width, &height);
        ppd->GetImageableArea(index, &llx, &lly, &urx, &ury);
        // The order follows the fields of PageGeometry, llx, urx, lly, ury, and not the order in
        // which GetImageableArea fills its arguments.
        g = {int32_t(width), int32_t(height), int32_t(llx),
             int32_t(urx),   int32_t(lly),    int32_t(ury)};
    } else {
        double width = 0, height = 0;
        type.get_paper_dimension(page_size, width, height);
        // The type answers in inches, so 8.5 by 11 becomes 612 by 792 points. llx and lly keep
        // their zero, which makes the whole paper imageable.
        g.width = g.urx = int32_t(width * 72);
        g.height = g.ury = int32_t(height * 72);
    }
    // Applies to both branches above, since either source gives the size unturned. A 612 by 792
    // page becomes 792 by 612, with its corners exchanged to match.
    if (page_size.find(L"Transverse") != std::wstring::npos) {
        std::swap(g.width, g.height);
        std::swap(g.llx, g.lly);
        std::swap(g.urx, g.ury);
    }
    return g;
}

// The model has one minimum and one maximum, used for both axes.
OffsetLimits initial_alignment_limits() {
    const AlignmentLimits& model = press_model().alignment_limits;
    return {model.minimum, model.maximum, model.minimum, model.maximum};
}

OffsetLimits alignment_limits(const PageGeometry& page) {
    const AlignmentLimits& model = press_model().alignment_limits;
    OffsetLimits limits = initial_alignment_limits();
    if (model.band_limited) {
        // Only the maximum depends on the page; the minimum stays the model's. An image 612 points
        // wide is counted as 614 here, so the room left for moving it is the press's image width
        // less 614, or the model's maximum if that is smaller.
        limits.max_x =
            std::min(model.maximum, model.image_width - band_rounded(page.urx - page.llx));
        limits.max_y =
            std::min(model.maximum, model.image_height - band_rounded(page.ury - page.lly));
    }
    return limits;
}

int32_t alignment_form_counter() {
    return form_counter;
}
void set_alignment_form_counter(int32_t counter) {
    // Masking brings any loaded value into range: 32768 becomes 0 and -1 becomes 32767.
    form_counter = counter & counter_mask;
}

TokenMap alignment_form_tokens(const PageAlignment& a, const AlignmentFormSource& source,
                               std::time_t now) {
    PrinterType& type = source.printer.get_printer_type();
    const bool duplex = type.is_duplex_allowed(a.tray, a.media_type, a.page_size);
    const bool turned = a.page_size.find(L"Transverse") != std::wstring::npos;
    double width_in = 0, height_in = 0;
    type.get_paper_dimension(a.page_size, width_in, height_in);
    // Both sides must exceed 150 mm. 8.5 by 11 inches is 215.9 by 279.4 mm and counts as large;
    // 5.5 by 8.5 inches fails on its 139.7 mm side and counts as small.
    const bool large = width_in * 25.4 > small_media_mm && height_in * 25.4 > small_media_mm;
    const PageGeometry g = page_geometry(type, a.page_size);
    // The wider of the two unprintable strips, plus one point, so that a single margin clears both
    // edges. With a width of 612, urx 594 and llx 12 the strips are 18 and 12, and the margin is
    // 19.
    const int32_t x_margin = std::max(g.width - g.urx, g.llx) + 1;
    const int32_t y_margin = std::max(g.height - g.ury, g.lly) + 1;

    // Cut before escaping, because a cut through escaped text could split an escape sequence.
    std::wstring model = source.printer.get_plugin_model();
    if (model.size() > printer_name_capacity)
        model.resize(printer_name_capacity);

    TokenMap t;
    // A "%" starts a PostScript comment, so the template lines led by that token drop out, while
    // an empty text leaves them active. Exactly one token of each pair is "%".
    t["SEF_ONLY"] = turned ? "%" : "";
    t["LEF_ONLY"] = turned ? "" : "%";
    t["LARGE_MEDIA"] = large ? "" : "%";
    t["SMALL_MEDIA"] = large ? "%" : "";
    t["Qrx"] = ps_text(get_text_a(text_qrx));
    t["BACK_SIDE"] = ps_text(get_text_a(text_back_side));
    t["FOLD"] = ps_text(get_text_a(text_fold));
    t["FRONT_SIDE"] = ps_text(get_text_a(text_front_side));
    t["PRINTER_NAME"] = ps_text(model);
    t["DATE_TIME"] = ps_text(ctime_text(now));
    t["TRAY_NAME"] = ps_text(type.get_input_slot_text(a.tray));
    // The display text functions are optional; calling an empty std::function would throw, so an
    // unset one gives an empty text.
    t["MEDIA_TYPE"] =
        ps_text(source.media_type_text ? source.media_type_text(a.media_type) : std::wstring());
    t["MEDIA_SIZE"] =
        ps_text(source.page_size_text ? source.page_size_text(a.page_size) : std::wstring());
    t["FRONT_OFFSET"] =
        ps_text(format_text_a2(text_front_offset, number(a.front.first), number(a.front.second)));
    // The key is present even for one-sided trays, with an empty text.
    t["BACK_OFFSET"] =
        duplex
            ? ps_text(format_text_a2(text_back_offset, number(a.back.first), number(a.back.second)))
            : "";
    t["X_MARGIN"] = number(x_margin);
    t["Y_MARGIN"] = number(y_margin);
    // The scales show only values the dialog takes.
    const OffsetLimits limits = alignment_limits(g);
    t["X_MIN"] = number(limits.min_x);
    t["X_MAX"] = number(limits.max_x);
    t["Y_MIN"] = number(limits.min_y);
    t["Y_MAX"] = number(limits.max_y);
    t["X1_AXIS_OFFSET"] = number(a.front.first);
    t["Y1_AXIS_OFFSET"] = number(a.front.second);
    t["X2_AXIS_OFFSET"] = number(a.back.first);
    t["Y2_AXIS_OFFSET"] = number(a.back.second);
    t["PPD_IMAGESIZE"] =
        ps_text(format_text_a6(text_image_size, number(g.width), number(g.height), number(g.llx),
                               number(g.lly), number(g.urx), number(g.ury)));
    t["ALIGN_TITLE"] = ps_text(get_text_a(text_align_title));
    t["INSTR_TITLE"] = ps_text(get_text_a(text_instr_title));
    const uint32_t first = large ? first_large_instruction : first_small_instruction;
    const int count = large ? large_instructions : small_instructions;
    // The keys count from INSTR1 whichever run is used: INSTR1 is text 134 on large media and 169
    // on small, and small media stops at INSTR5.
    for (int i = 0; i < count; ++i)
        t["INSTR" + std::to_string(i + 1)] = ps_text(get_text_a(first + uint32_t(i)));
    return t;
}

std::wstring next_alignment_form_path(const std::wstring& folder, int32_t& counter) {
    const auto name = [&](int32_t n) { return folder + L"align" + std::to_wstring(n) + L".ps"; };
    // Masked before the first name is made, so a caller's out-of-range counter cannot lead to a
    // name outside the 32768.
    counter &= counter_mask;
    std::wstring path = name(counter);
    int32_t tried = 1;
    while (file_exists(path)) {
        // The limit ends the search after one full round. By then the counter has come back to
        // where it started, so a failed search leaves it unchanged within its range.
        if (tried == counter_names) {
            counter = (counter + 1) & counter_mask;
            return {};
        }
        counter = (counter + 1) & counter_mask;
        path = name(counter);
        ++tried;
    }
    // Moves past the name being answered: starting at 7 with only align7.ps present, the path is
    // align8.ps and the counter ends at 9. After 32767 it wraps to 0.
    counter = (counter + 1) & counter_mask;
    return path;
}

bool write_alignment_form(const TokenMap& tokens, bool duplex, const std::wstring& template_folder,
                          const std::wstring& path) {
    const auto kernel = platform::kernel_path(path);
    if (!kernel)
        return false;
    // Declared outside the block so that the stream is gone before the file may be deleted.
    bool complete = false;
    {
        std::ofstream out(*kernel, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        const auto expand = [&](const wchar_t* name) {
            return expand_template(tokens, platform::to_utf8(template_folder + name), out);
        };
        // The order of the calls is the order of the pages in the file, and the first template
        // that fails stops the rest.
        complete = expand(L"align_hdr.txt") && expand(L"align_page1.txt") &&
                   (!duplex || expand(L"align_page2.txt")) && expand(L"align_tlr.txt");
        // Closing writes out what is still buffered, so a full disk may show only here; the stream
        // has to be tested after the close.
        out.close();
        complete = complete && !out.fail();
    }
    if (!complete)
        delete_file(path);
    return complete;
}

std::wstring alignment_template_folder() {
    return get_program_folder() + L"Plugins/" + press_model().model_data_folder + L"/";
}

bool generate_alignment_form(const PageAlignment& alignment, const AlignmentFormSource& source,
                             std::wstring& output_path) {
    // Cleared first, so every false answer below leaves it empty.
    output_path.clear();
    if (the_prefs == nullptr)
        return false;
    std::wstring folder = the_prefs->get_temp_files_folder();
    if (!folder.empty() && folder.back() != L'/')
        folder += L'/';
    int32_t counter = form_counter;
    const std::wstring path = next_alignment_form_path(folder, counter);
    // Stored before the outcome is known, so a number whose file could not be written is not
    // offered again on the next call.
    form_counter = counter;
    if (path.empty())
        return false;
    PrinterType& type = source.printer.get_printer_type();
    // Found from the same three values as in alignment_form_tokens, which keeps the back offset
    // text and the back page in step.
    const bool duplex =
        type.is_duplex_allowed(alignment.tray, alignment.media_type, alignment.page_size);
    if (!write_alignment_form(alignment_form_tokens(alignment, source, std::time(nullptr)), duplex,
                              alignment_template_folder(), path))
        return false;
    output_path = path;
    return true;
}

bool queue_alignment_form(const PageAlignment& a, const AlignmentFormSource& source) {
    std::wstring path;
    // A failure does not return at once: the path is then empty, and the checks below still log a
    // missing list before false is answered.
    const bool generated = generate_alignment_form(a, source, path);
    FolderSpec folder;
    std::wstring name, extension;
    split_file_path(path, folder, name, extension);
    Printer& printer = source.printer;
    const bool duplex =
        printer.get_printer_type().is_duplex_allowed(a.tray, a.media_type, a.page_size);

    // The general job defaults go in first, so the assignments that follow override them. In the
    // other order a default tray or size could replace the one being measured.
    JobSettings settings;
    if (the_prefs != nullptr)
        apply_job_defaults(*the_prefs, settings, nullptr);
    settings.set_input_slot(a.tray);
    settings.set_media(a.media_type);
    settings.set_page_size(a.page_size);
    settings.duplexing = duplex ? 1 : 0;
    settings.reverse_order = false;
    settings.create_archive = false;
    settings.proof_mark = false;

    JobList* jobs = get_the_job_list();
    PrinterList* printers = get_the_printer_list();
    if (jobs == nullptr)
        log_missing_list(L"Job List");
    if (printers == nullptr)
        log_missing_list(L"Printer List");
    if (!generated || jobs == nullptr || printers == nullptr)
        return false;

    std::unique_ptr<Job> job =
        Job::create_for_file(settings, -1, Job::source_generated, name, path, 0, nullptr);
    if (!job)
        return false;
    // The form is the server's own file: it goes once printed.
    job->settings.delete_input = true;
    job->settings.reset_colour_path();
    job->set_user_name(HalvionPrefs::get_user_name());
    // The job carries the offsets under test, the same values that are printed on the form.
    job->set_alignment(a.front.first, a.front.second, a.back.first, a.back.second);
    job->printer_id = printer.get_id();
    job->printer_name = printer.get_name();
    // Done while the job is still owned here: if update throws, the job is freed and nothing has
    // been queued.
    printers->update(printer.get_id(), &printer);
    // Read before the move below, which leaves the pointer null.
    const int32_t id = job->get_id();
    jobs->add_and_save(std::move(job));
    // The job must already be in the list before it can be moved by its id.
    jobs->move_to_head(id);
    return true;
}

} // namespace forms
