// The job pipeline's failure reports, the end of printing, and the progress
// it gives the Scheduler.
#include "engine/StdRIPPipeLine.h"

#include "core/CoreLog.h"
#include "engine/FixedText.h"
#include "foundation/SchedulerMessages.h"
#include "foundation/StageMessages.h"
#include "foundation/StringConversion.h"
#include "foundation/osl_exception.h"
#include "jobs/Job.h"
#include "printers/Printer.h"

#include <algorithm>
#include <fmt/printf.h>
#include <fmt/xchar.h>
#include <limits>

#include <memory>

namespace {

// The error reports are formatted into buffers of this many characters.
constexpr size_t report_capacity = 1024;

// Stands in for an empty error text, so neither the log line nor the job's message is left blank.
std::wstring or_default(const std::wstring& text) {
    return text.empty() ? L"unhandled exception : no error string" : text;
}

// A stage's progress on its current page; none for -1, all of it once the
// stage is gone.
struct StageProgress {
    // The value -1 says the stage is gone; callers replace it with the full page count.
    int32_t pages = 0;
    double progress = 0;
};

// The index decides first: a negative one means no such stage was set up and gives zeros, while a
// valid index with a null stage means finished.
StageProgress progress_of(const InterfacePtr<IPoG>& stage, int32_t index) {
    if (index < 0)
        return {};
    if (!stage)
        return {-1, 1.0};
    // The cast comes before the division, which in integers would give 0 until the end: 50 done of
    // 200 gives 0.25. A stage with a total of 0 counts as 0.0 rather than dividing by zero.
    const int32_t total = stage->get_progress_total();
    return {stage->get_pages_begun(),
            total != 0 ? static_cast<double>(stage->get_progress_done()) / total : 0.0};
}

// The states in which the job's pages go to a printer.
bool is_printing_state(JobState state) {
    using namespace job_state;
    return state == spooling_ripping_printing || state == spooling_ripping_printer_started ||
           state == ripping_printing || state == ripping_printer_started || state == printing ||
           state == printer_started;
}

// The record's byte counts are ints: a larger size shows as the largest int,
// never as the few bytes its low 32 bits would say.
int32_t saturated_32_bits(int64_t value) {
    // For example 5,000,000,000 becomes 2,147,483,647, where a bare cast would keep 705,032,704.
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

} // namespace

// Uses whatever prefix error_prefix_ holds at the time, and job number 0 when there is no job. The
// callers here hold the MessageLock.
void StdRIPPipeLine::log_failure(const std::wstring& text) {
    const int32_t id = job_ != nullptr ? job_->id : 0;
    log_error_line(error_prefix_ + std::to_wstring(id) + L" : " + text);
}

// Takes ownership of the message and deletes it on return. One that is not an ExceptionMessage is
// dropped unhandled, but printing is finished either way. The handler runs first, while the
// pipeline still has its printer.
void StdRIPPipeLine::report_failure(Message* failure) {
    std::unique_ptr<Message> owned(failure);
    if (auto* exception = dynamic_cast<ExceptionMessage*>(owned.get()))
        handle_exception_message(*exception, no_stage);
    finish_printing();
}

void StdRIPPipeLine::extend_failed_osl(const osl_exception& e) {
    MessageLock lock(*this);
    log_failure(e.what());
    report_failure(new RTLExceptionMessage({}, static_cast<IPipeLine*>(this), e));
}

void StdRIPPipeLine::extend_failed_std(const std::exception& e) {
    MessageLock lock(*this);
    const std::wstring text = widen(e.what());
    log_failure(text);
    report_failure(new RTLExceptionMessage({}, static_cast<IPipeLine*>(this), text));
}

// Nothing is known about what was thrown, so the message carries no text. The 7 in the log line
// tells this path from the start path, which logs 6.
void StdRIPPipeLine::extend_failed_other() {
    MessageLock lock(*this);
    log_failure(L"unhandled exception 7");
    report_failure(new ExceptionMessage({}, static_cast<IPipeLine*>(this)));
}

// The lock is taken here and again in extend_failed_osl, so MessageLock must let one thread hold
// it twice. Taking it here keeps the prefix and the line logged with it together.
void StdRIPPipeLine::run_failed_osl(const osl_exception& e) {
    MessageLock lock(*this);
    // Must be set before the call below, because log_failure reads it. It is not put back
    // afterwards.
    error_prefix_ = L"Error running RIP processing : job ";
    extend_failed_osl(e);
}

void StdRIPPipeLine::run_failed_std(const std::exception& e) {
    MessageLock lock(*this);
    error_prefix_ = L"Error running RIP processing : job ";
    extend_failed_std(e);
}

void StdRIPPipeLine::run_failed_other() {
    MessageLock lock(*this);
    error_prefix_ = L"Error running RIP processing : job ";
    extend_failed_other();
}

// Unlike report_failure this builds no message object; the text goes straight into the job's
// record.
void StdRIPPipeLine::start_failure(const std::wstring& text) {
    MessageLock lock(*this);
    log_failure(text);
    end_with_message(text);
}

void StdRIPPipeLine::start_failed_osl(const osl_exception& e) {
    start_failure(e.what());
}

void StdRIPPipeLine::start_failed_std(const std::exception& e) {
    start_failure(widen(e.what()));
}

void StdRIPPipeLine::start_failed_other() {
    start_failure(L"unhandled exception 6");
}

// The text must be in the job before finish_printing, which is what calls update_job.
void StdRIPPipeLine::end_with_message(const std::wstring& text) {
    if (job_ != nullptr)
        job_->message = text;
    finish_printing();
}

// Runs on every failure path here, with or without a job. The job is updated first and the printer
// handed back last; a second call finds printer_ null in give_printer_back and leaves the printer
// alone.
void StdRIPPipeLine::finish_printing() {
    if (job_ != nullptr) {
        // Cleared before the update so that the updated record no longer names a printer. Once
        // printing was seen, the job keeps the id of the printer it used.
        if (!printing_seen_)
            job_->printer_id = 0;
        update_job(false);
    }
    give_printer_back();
}

bool StdRIPPipeLine::report_error(uint32_t sender_id, const std::wstring& stage_name,
                                  const std::wstring& text) {
    // Sender ids run one above the stage index: with print_index_ 3, sender 4 is the print stage.
    // Errors from other senders count as RIP errors.
    if (static_cast<int32_t>(sender_id) - 1 == print_index_)
        report_print_error(sender_id, stage_name, text);
    else
        report_rip_error(sender_id, stage_name, text);
    update_job(false);
    return true;
}

void StdRIPPipeLine::report_rip_error(uint32_t, const std::wstring& stage_name,
                                      const std::wstring& text) {
    const std::wstring reported = or_default(text);
    const int32_t id = job_ != nullptr ? job_->id : 0;
    // Logged before the check below, so an error that does not change the job still leaves a
    // trace.
    log_error_line(fit_to_buffer(
        fmt::sprintf(L"RIP pipeline error : job %d : in %s : %s", id, stage_name, reported),
        report_capacity));
    // Only a chosen error state, or no job, stops here. After a plain failed state, a further RIP
    // error still replaces the message.
    if (next_state() == job_state::error || job_ == nullptr)
        return;
    job_->message = reported;
    // With alignment_set the job ends as done despite the error, and only its message tells of it.
    set_next_state(job_->alignment_set ? job_state::done : job_state::failed);
}

void StdRIPPipeLine::report_print_error(uint32_t, const std::wstring& stage_name,
                                        const std::wstring& text) {
    const std::wstring reported = or_default(text);
    const int32_t id = job_ != nullptr ? job_->id : 0;
    log_error_line(fit_to_buffer(
        fmt::sprintf(L"Print pipeline error : job %d : in %s : %s", id, stage_name, reported),
        report_capacity));
    // The first failure wins: once one of these end states is chosen, later print errors are
    // logged but change neither state nor message.
    const JobState chosen = next_state();
    if (chosen == job_state::failed || chosen == job_state::error ||
        chosen == job_state::manual_feed_cancelled || job_ == nullptr)
        return;
    job_->message = reported;
    // Without alignment_set the outcome depends on the RIP: a print error while it still runs
    // fails the job outright, one after it leaves a job that can be printed again.
    if (job_->alignment_set)
        set_next_state(job_state::done);
    else
        set_next_state(is_rip_running_state(job_->get_state()) ? job_state::failed
                                                               : job_state::failed_printable_again);
}

void StdRIPPipeLine::get_printer_status(int32_t& pages, double& progress) {
    // Only logged: the call goes on and reports page 0 and progress 0.
    if (print_index_ < 0)
        log_error_line(
            L"Internal non-fatal error: attempt to get printer status on non-printing pipeline");
    const StageProgress print = progress_of(get_stage(print_index_), print_index_);
    pages = print.pages;
    progress = print.progress;
}

// Fills only the parts that apply to the job's state. The blocks are not exclusive, so a job that
// rips and prints at once gets both; with no job the entry is left untouched.
void StdRIPPipeLine::get_status(SchedulerJobStatsEntry& entry) {
    MessageLock lock(*this);
    if (job_ == nullptr)
        return;
    const Job& job = *job_;
    const JobState state = job.get_state();
    entry.job_id = job.id;
    if (is_rip_phase_state(state)) {
        entry.spooling = true;
        const int32_t spooled = get_spool_status();
        // A count of -1 is replaced by the whole data size, so the entry shows spooling as
        // complete.
        entry.spooled = spooled == -1 ? saturated_32_bits(job.data_size) : spooled;
    }
    if (state == job_state::ripping || state == job_state::ripping_wants_printer ||
        state == job_state::ripping_printer_started) {
        entry.reading = true;
        entry.read_total = saturated_32_bits(job.data_size);
        // The source stage's byte count; once it is gone, everything was read.
        if (status_index_ >= 0) {
            const InterfacePtr<IPoG> reader = get_stage(status_index_);
            entry.read = reader ? reader->get_status() : entry.read_total;
        }
    }
    if (is_rip_running_state(state)) {
        get_postscript_status(entry);
        entry.rip = true;
        entry.page_count = job.page_count;
        const StageProgress rip = progress_of(get_stage(rip_end_index_), rip_end_index_);
        // A writer stage that is gone has taken every page, so -1 becomes the page count.
        entry.rip_page = rip.pages == -1 ? job.page_count : rip.pages;
        entry.rip_progress = rip.progress;
    }
    // The state alone is not enough: give_printer_back sets printer_ to null, and the job may
    // still be in a printing state then.
    if (is_printing_state(state) && printer_ != nullptr) {
        entry.printing = true;
        entry.printer_id = printer_->get_id();
        // Counts printed pages, so 10 pages in 3 copies give 30. This replaces the count set by
        // the RIP block when both run, while rip_page still counts single pages.
        entry.page_count = job.page_count * job.settings.copies;
        get_printer_status(entry.print_page, entry.print_progress);
        if (entry.print_page == -1)
            entry.print_page = entry.page_count;
        std::wstring status;
        (void)printer_->get_status(status);
        entry.printer_status = status;
    }
    if (state == job_state::computing_link) {
        entry.linking = true;
        // The link's progress is read from the stage that ends the RIP chain; its page count is
        // not used.
        entry.link_progress = progress_of(get_stage(rip_end_index_), rip_end_index_).progress;
    }
}
