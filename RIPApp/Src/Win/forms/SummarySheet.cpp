/*
 * Builds the summary sheet in one pass over copied input and printer ids and queues it as a job
 * once it was written to its end. print_summary_sheet makes the file under a new name, then sends
 * the header, the input pages and the printer pages through one Templates object to one stream.
 * One Pages object serves both page writers, so the numbering runs on from inputs to printers. The
 * first template that fails ends the sheet, and a sheet cut short is not queued.
 */
#include "Win/forms/SummarySheet.h"

#include "Win/forms/JobQueueDump.h"
#include "Win/forms/JobRow.h"
#include "Win/forms/SummarySections.h"
#include "Win/forms/TemplateExpander.h"
#include "core/CoreLog.h"
#include "core/HalvionPrefs.h"
#include "core/contract/HvPrinterFeatures.h"
#include "core/contract/IHvInputMethodType.h"
#include "foundation/ProgramPaths.h"
#include "foundation/StringConversion.h"
#include "foundation/TextCatalogue.h"
#include "foundation/UniqueNames.h"
#include "jobinput/InputList.h"
#include "jobinput/InputMethod.h"
#include "jobinput/InputMethodType.h"
#include "jobs/Job.h"
#include "jobs/JobDefaults.h"
#include "jobs/JobList.h"
#include "jobs/JobSettings.h"
#include "platform/Unicode.h"
#include "printers/Printer.h"
#include "printers/PrinterList.h"
#include "printers/PrinterType.h"

#include <fstream>
#include <memory>
#include <utility>

namespace forms {

namespace {

constexpr uint32_t header_text = 1026;
constexpr uint32_t footer_format = 1027;

// Templates by their name in "SummaryTemplates".
class Templates {
public:
    explicit Templates(std::ostream& out) : out_(out) {}

    // False when the template could not be read: the sheet ends there.
    bool expand(const wchar_t* name, const TokenMap& tokens) {
        std::wstring path;
        get_program_relative_path(path, std::wstring(L"SummaryTemplates/") + name);
        return expand_template(tokens, platform::to_utf8(path), out_);
    }

private:
    // Keeps a reference, so the stream must outlive this object.
    std::ostream& out_;
};

// Hands out the page number and the texts common to the pages. Each add_page_keys call moves the
// number on, so it is called once per page and after the filler, which empties the map. With 2
// inputs and 3 printers, all found, the first printer's page is 3 of 5.
class Pages {
public:
    Pages(int32_t count, std::time_t now) : count_(count), date_(summary_date_text(now)) {}

    void add_page_keys(TokenMap& tokens) {
        tokens["FOOTER_RIGHT"] =
            escape_summary_text(format_text_a2(footer_format, to_string(next_), to_string(count_)));
        ++next_;
        tokens["HEADER"] = escape_summary_text(get_text_a(header_text));
        tokens["FOOTER_LEFT"] = escape_summary_text(date_);
    }

private:
    int32_t count_;
    int32_t next_ = 1;
    std::string date_;
};

bool write_input_methods(InputList& inputs, const std::vector<int32_t>& ids, Templates& templates,
                         Pages& pages) {
    TokenMap tokens;
    for (const int32_t id : ids) {
        // An id without an item is skipped before add_page_keys and uses no page number.
        const std::unique_ptr<InputMethod> input{inputs.get(id)};
        if (!input)
            continue;
        const bool hot_folder =
            input->get_type().has_feature(IHvInputMethodType::feature_watches_folder);
        fill_input_method_summary(tokens, *input);
        pages.add_page_keys(tokens);
        // An input that is neither a hot folder nor a spooler still gets a
        // page of its own, headed as the spoolers' are.
        if (!templates.expand(hot_folder ? L"summary_hf_hdr.txt" : L"summary_sp_hdr.txt", tokens) ||
            !templates.expand(L"summary.txt", tokens))
            return false;
    }
    return true;
}

bool write_printers(PrinterList& printers, const std::vector<int32_t>& ids,
                    const std::string& dump_path, Templates& templates, Pages& pages) {
    TokenMap tokens;
    for (const int32_t id : ids) {
        const std::unique_ptr<Printer> printer{printers.get(id)};
        if (!printer)
            continue;
        // The same test as in fill_printer_summary, so printer_cal.txt is expanded just when the
        // calibration texts were filled.
        const bool calibrated = printer->get_printer_type().get_feature(HvHasCalibration) != 0;
        fill_printer_summary(tokens, *printer);
        pages.add_page_keys(tokens);
        if (!templates.expand(L"printer_hdr.txt", tokens) ||
            (calibrated && !templates.expand(L"printer_cal.txt", tokens)) ||
            !templates.expand(L"printer_ftr.txt", tokens))
            return false;
        // The path is empty when no dump was asked for or none could be written; the plug-ins are
        // then left alone.
        if (!dump_path.empty())
            if (const InterfacePtr<IHvPrinter> plugin = printer->get_plugin())
                plugin->SetDumpFile(dump_path.c_str());
    }
    return true;
}

// The sheet as a job of the server's own, deleted once printed.
int32_t queue_sheet(const std::wstring& path) {
    JobSettings settings;
    // Defaults go in first so that the three settings below override them.
    if (the_prefs != nullptr)
        apply_job_defaults(*the_prefs, settings, nullptr);
    settings.delete_input = true;
    settings.reverse_order = true;
    settings.reset_colour_path();
    // Takes the part after the last slash: "/tmp/summary_info.ps" is queued as "summary_info.ps".
    const size_t slash = path.find_last_of(L'/');
    const std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
    std::unique_ptr<Job> job =
        Job::create_for_file(settings, -1, Job::source_generated, name, path, 0, nullptr);
    if (!job)
        return 0;
    job->set_user_name(HalvionPrefs::get_user_name());
    JobList* jobs = get_the_job_list();
    if (jobs == nullptr) {
        log_missing_list(L"Job List");
        return 0;
    }
    // Read before the move below, after which job is empty.
    const int32_t id = job->get_id();
    jobs->add_and_save(std::move(job));
    return id;
}

} // namespace

SummarySheetResult print_summary_sheet(const SummarySheetRun& run) {
    SummarySheetResult result;
    InputList* inputs = get_the_input_list();
    PrinterList* printers = get_the_printer_list();
    // The lists are checked one by one so that both are logged when both are missing.
    if (inputs == nullptr)
        log_missing_list(L"Input List");
    if (printers == nullptr)
        log_missing_list(L"Printer List");
    if (inputs == nullptr || printers == nullptr || the_prefs == nullptr)
        return result;
    const std::vector<int32_t> input_ids = inputs->get_order();
    const std::vector<int32_t> printer_ids = printers->get_order();
    Pages pages(static_cast<int32_t>(input_ids.size() + printer_ids.size()), run.now);

    std::wstring folder = the_prefs->get_temp_files_folder();
    // "/tmp" becomes "/tmp/"; an empty folder gets no slash, which would point at the root.
    if (!folder.empty() && folder.back() != L'/')
        folder += L'/';
    std::wstring path = folder + L"summary_info.ps";
    // Sheets kept with Ctrl or still queued may hold every numbered name:
    // the time of the run names a hundred more.
    if (!create_unique_file(path, false)) {
        path = folder + L"summary_info " + std::to_wstring(run.now) + L".ps";
        if (!create_unique_file(path, false)) {
            log_error_line(L"The summary sheet could not be written: no free name for it in " +
                           folder + L".");
            return result;
        }
    }
    {
        // CR LF come from the expander: the bytes go out as they are.
        std::ofstream out(platform::to_utf8(path), std::ios::binary | std::ios::trunc);
        if (!out)
            return result;
        // Set once the stream is open, so a sheet that fails later still reports its file.
        result.sheet_path = path;
        Templates templates(out);
        result.complete = templates.expand(L"header.txt", TokenMap{}) &&
                          write_input_methods(*inputs, input_ids, templates, pages);
        // Runs before the printers because write_printers passes the path on. An empty job_rows is
        // replaced by no rows, as calling it would throw. A dump that fails leaves complete as it
        // is.
        if (result.complete && run.dump)
            result.dump_path =
                write_job_queue_dump(run.job_rows ? run.job_rows() : std::vector<JobRow>{},
                                     printer_ids, *printers, run.dump_folders);
        result.complete = result.complete && write_printers(*printers, printer_ids,
                                                            result.dump_path, templates, pages);
    }
    // The block above has closed the stream, so the queued job finds the whole file.
    if (run.keep_unqueued || !result.complete)
        return result;
    result.job_id = queue_sheet(path);
    return result;
}

} // namespace forms
