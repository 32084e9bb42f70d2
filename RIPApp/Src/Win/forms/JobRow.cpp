/*
 * Turns a job into a flat row of values and finished texts, looking up the printer's name by id
 * along the way. The state is read once, so the flags and the state text agree.
 */
#include "Win/forms/JobRow.h"

#include "core/PrinterListAccess.h"
#include "jobs/Job.h"
#include "jobs/JobLog.h"

namespace {

std::wstring printer_name(int32_t printer_id) {
    // Ids of 0 or less mean no printer: returning here keeps a job without one from logging a
    // missing list.
    if (printer_id <= 0)
        return {};
    IPrinterListAccess* printers = get_printer_list_access(true);
    PrinterNames names;
    if (printers == nullptr || !printers->get_printer_names(printer_id, names))
        return {};
    return names.name;
}

} // namespace

void fill_job_row(const Job& job, JobRow& row) {
    const JobState state = job.get_state();
    row.job_id = job.id;
    row.printer_id = job.printer_id;
    // A negative size is stored as 0, the row's mark for not known.
    row.data_size = job.data_size > 0 ? job.data_size : 0;
    row.rip_start = job.rip_started;
    row.print_start = job.print_started;
    row.state = state;
    row.finished = is_finished_state(state) != 0;
    row.active = is_active_state(state) != 0;
    row.error = is_flagged_state(state) != 0;
    row.state_text = job_state_text(state);
    row.document_path = job.document_path;
    row.printer_name = printer_name(job.printer_id);
    row.job_name = job.get_display_name(true);
    row.printer_type_name = job.settings.printer_type_name;
    row.size_text = job.get_size_text();
    row.media_text = job.settings.get_media_text();
    row.page_size_text = job.settings.get_page_size_text();
    row.colour_text = JobLog::colour_text(job);
    row.pages_text = job.get_page_count_text();
    row.summary_text = job.get_summary_text();
}
