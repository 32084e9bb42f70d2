// The job log's lines and the rows of its window.
#include "jobs/JobLog.h"

#include "core/RIPType.h"
#include "foundation/TextCatalogue.h"
#include "jobs/JobClock.h"
#include "jobs/JobState.h"
#include "jobs/PrinterTypeAccess.h"

#include <fmt/printf.h>
#include <fmt/xchar.h>
#include <sstream>

namespace {

// Joins columns with tabs; none after the last.
class Columns {
public:
    // The tab goes before a column and depends on first_, not on text_ being empty, so an empty
    // first column still holds its place: "" then "a" gives "\ta".
    Columns& operator<<(const std::wstring& column) {
        if (!first_)
            text_ += L'\t';
        text_ += column;
        first_ = false;
        return *this;
    }
    std::wstring str() const { return text_; }

private:
    std::wstring text_;
    bool first_ = true;
};

// Both separators count, so Windows paths and paths with forward slashes work alike. A path
// without a separator comes back whole, one that ends in a separator gives an empty name.
std::wstring file_name_of(const std::wstring& path) {
    const size_t slash = path.find_last_of(L"/\\");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// A missing display text is replaced by the raw keyword in angle brackets: no text and the name
// "Glossy" give "<Glossy>". With the name empty too, catalogue text 613 goes between the brackets,
// so the result is never empty.
std::wstring bracketed_or_text(const std::wstring& text, const std::wstring& name) {
    if (!text.empty())
        return text;
    return L"<" + (name.empty() ? get_text(613) : name) + L">";
}

// Default stream formatting keeps six significant digits and drops trailing zeros, so 1.0 becomes
// "1" and 0.5 becomes "0.5"; std::to_wstring would give six decimals.
std::wstring stream_double(double value) {
    std::wostringstream out;
    out << value;
    return out.str();
}

// The document, the submitted file or the spool file's name, whichever is known first.
std::wstring document_of(const Job& job) {
    if (!job.document_path.empty())
        return job.document_path;
    if (!job.submitted_path.empty())
        return job.submitted_path;
    return file_name_of(job.spool_path);
}

} // namespace

// Each cast drops the fraction and nothing is rounded up: 3725.9 gives 1 hour with 125.9 left, 2
// minutes with 5.9 left, then 5, so "01:02:05". Hours do not wrap into days; 360000 seconds read
// "100:00:00".
std::wstring JobLog::format_hms(double seconds) {
    const auto hours = static_cast<int64_t>(seconds / 3600);
    const double rest = seconds - static_cast<double>(hours) * 3600;
    const auto minutes = static_cast<int64_t>(rest / 60);
    const auto secs = static_cast<int64_t>(rest - static_cast<double>(minutes) * 60);
    return fmt::sprintf(L"%2.2d:%2.2d:%2.2d", hours, minutes, secs);
}

std::wstring JobLog::media_text(const JobSettings& settings) {
    return bracketed_or_text(settings.get_media_text(), settings.media_type);
}

std::wstring JobLog::page_size_text(const JobSettings& settings) {
    return bracketed_or_text(settings.get_page_size_text(), settings.page_size);
}

std::wstring JobLog::colour_text(const Job& job) {
    return job.rip_kind == 1 ? job.settings.get_gray_adjustment_text()
                             : job.settings.get_colour_target_text();
}

// Builds one tab-separated line in which a value is known only by its position, so the order here
// is the line's format. refused_line repeats the order up to the job's id; a column added, moved
// or removed before the id must change in both.
std::wstring JobLog::job_line(const Job& job) const {
    const JobSettings& s = job.settings;
    // Both pointers may be null, the printer type's when it is not loaded; their columns are then
    // made from an empty text instead of being left out, which would shift all later ones.
    IPrinterTypeAccess* type = s.get_printer_type();
    RIPType* input_type = job.get_rip_type();
    Columns line;
    line << blank_if_empty(document_of(job)) << blank_if_empty(colour_text(job))
         << blank_if_empty(job.get_display_name(true)) << media_text(s) << page_size_text(s)
         << format_hms(job.get_total_seconds())
         << (job.page_size_known ? yes_no_text(job.clipped) : L" ") << format_time_tab(job.created)
         << std::to_wstring(job.get_printed_count()) << job.get_summary_text()
         << blank_if_empty(job.archive_path)
         << blank_if_empty(type != nullptr ? type->get_device_name() : L"")
         << fmt::sprintf(L"%.2fx%.2f", s.resolution_x, s.resolution_y)
         << std::to_wstring(job.page_count)
         << blank_if_empty(input_type != nullptr ? input_type->get_name() : L"")
         << format_time_tab(job.spool_started) << format_hms(job.get_spool_seconds())
         << format_time_tab(job.rip_started) << format_hms(job.get_rip_seconds())
         << format_time_tab(job.print_started) << format_hms(job.get_print_seconds())
         << stream_double(s.scale) << s.get_anti_aliasing_text() << s.get_sharpness_text()
         << s.get_rotation_text() << (is_flagged_state(job.get_state()) ? L"1" : L"0")
         << std::to_wstring(job.id) << format_time_tab(job.spool_ended)
         << format_time_tab(job.rip_ended) << format_time_tab(job.print_ended) << s.tracking_code
         << s.tracking_description << job.get_size_text();
    return line.str();
}

// Lays out a job that was refused as job_line does: the error text is tenth, where a job has its
// summary, and the id is twenty-seventh. Values that do not exist are a space, a zero duration or
// the text of time 0, so that no place is skipped.
std::wstring JobLog::refused_line(const std::wstring& file_name, const std::wstring& error_text,
                                  int32_t id) const {
    const std::wstring no_time = format_time_tab(0);
    const std::wstring no_duration = format_hms(0);
    Columns line;
    line << file_name << L" " << L" " << L" " << L" " << L" " << L" "
         << format_time_tab(job_time_now()) << L" " << error_text << L" " << L" " << L"0.00x0.00"
         << L"1" << L" " << no_time << no_duration << no_time << no_duration << no_time
         << no_duration << L"1" << L" " << L" " << L" " << L"1" << std::to_wstring(id);
    for (int i = 0; i < 6; ++i)
        line << no_time;
    return line.str() + L"\t";
}

// Tries the stages from the latest back to the earliest, so a job that was ripped but not yet
// printed shows the end of its rip. Spool times are not considered; with none of the four set, the
// creation time is shown.
std::wstring JobLog::last_event_text(const Job& job) const {
    // A time counts as set when its text is longer than the empty time's.
    for (const int32_t t : {job.print_ended, job.print_started, job.rip_ended, job.rip_started}) {
        const std::wstring text = format_time(t);
        if (text.size() > 3)
            return text;
    }
    return format_time(job.created);
}

// The row is reset first, so nothing from an earlier use of the same object stays in fields that
// this call does not fill.
void JobLog::fill_row(Job& job, JobLogRow& row) const {
    row = JobLogRow();
    row.id = blank_if_empty(std::to_wstring(job.id));
    row.document_path = job.document_path;
    row.summary = job.get_summary_text();
    // A job in this state gets only its id, document path and summary; the other fields keep the
    // defaults of a new row. Each line break character becomes one space, so "a\r\nb" turns into
    // "a", two spaces and "b".
    if (job.get_state() == job_state::none) {
        for (wchar_t& c : row.summary)
            if (c == L'\r' || c == L'\n')
                c = L' ';
        return;
    }
    const JobSettings& s = job.settings;
    row.colour = blank_if_empty(colour_text(job));
    row.size = job.get_size_text();
    row.name = job.get_display_name(false);
    row.media = media_text(s);
    row.page_size = page_size_text(s);
    row.total_time = format_hms(job.get_total_seconds());
    // An unknown page size leaves this empty, whereas job_line writes a space in the same case.
    row.clipped = job.page_size_known ? yes_no_text(job.clipped) : L"";
    row.last_event = last_event_text(job);
    row.copies = job.get_printed_count_text();
    row.archive_path = job.archive_path;
    row.tracking_code = s.tracking_code;
    row.tracking_description = s.tracking_description;
    row.spool_present = job.refresh_spool_present();
    row.reprintable = job.can_reprint();
    row.needs_check = job.needs_check();
}

// The index is a position in get_order(), not a job id. On false the caller's row is untouched,
// since fill_row runs only after every check.
bool JobLog::get_row(int32_t index, JobLogRow& row) {
    const std::vector<int32_t> order = get_order();
    if (index < 0 || static_cast<size_t>(index) >= order.size())
        return false;
    // get() hands over a Job that this function must delete; the unique_ptr does so on each way
    // out.
    std::unique_ptr<Job> job(get(order[static_cast<size_t>(index)]));
    if (job == nullptr || job->id == 0)
        return false;
    fill_row(*job, row);
    return true;
}

// Ids for which get() gives no job are skipped, so rows can be shorter than the order and a
// position in it need not be an index for get_row.
void JobLog::get_rows(std::vector<JobLogRow>& rows) {
    rows.clear();
    for (const int32_t id : get_order()) {
        std::unique_ptr<Job> job(get(id));
        if (job == nullptr)
            continue;
        rows.emplace_back();
        fill_row(*job, rows.back());
    }
}
