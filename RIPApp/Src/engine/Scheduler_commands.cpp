// The requests other parts of the server post to the Scheduler, and those
// its pipelines send at the end of a phase.
#include "engine/Scheduler.h"

#include "core/CoreLog.h"
#include "engine/IRIPPipeLine.h"
#include "engine/RIPPipeLineMessages.h"
#include "engine/SpoolPipeLine.h"
#include "foundation/MessageTable.h"
#include "foundation/SchedulerMessages.h"
#include "foundation/TextCatalogue.h"
#include "foundation/osl_exception.h"
#include "jobinput/NewSpooledJobMessage.h"
#include "jobs/Job.h"
#include "jobs/JobList.h"

#include <exception>
#include <memory>
#include <utility>

namespace {

// A warning or error that reaches no job.
constexpr uint32_t unreached_note_text = 880;

} // namespace

// Each return that leaves no spool pipeline running first calls wake_stream on the source; a new
// early return has to do the same.
void Scheduler::handle_new_spooled_job_message(NewSpooledJobMessage& message) {
    const InterfacePtr<IPoG> source = message.get_stage();
    if (stopping_) {
        wake_stream(source);
        return;
    }
    JobList* list = get_the_job_list();
    std::unique_ptr<Job> new_job = message.take_job();
    if (list == nullptr || !new_job || !source) {
        if (list == nullptr)
            log_missing_list(L"Job List");
        else
            log_error_line(L"Spool pipeline start failed - no job or stream");
        wake_stream(source);
        return;
    }
    // Copied now because new_job is moved into the list below, while the log lines still need the
    // id.
    const int32_t job_id = new_job->id;
    new_job->set_state(job_state::new_job);
    JobCheckout job;
    try {
        job = list->add_and_checkout(std::move(new_job));
    } catch (const osl_exception& e) {
        log_error_line(L"Spooled job " + std::to_wstring(job_id) + L" failed - " + e.what());
        wake_stream(source);
        return;
    }
    if (!job) {
        wake_stream(source);
        return;
    }
    run_inner_tickle(-1);
    // With 11 spool pipelines registered the job gets the twelfth slot; with 12 it ends in the
    // error state. A failed start has already checked the job in, so only the stream is left to
    // wake.
    if (static_cast<int32_t>(spool_pipelines_.size()) < max_spool_pipelines) {
        if (!start_spool_pipeline(std::move(job), source))
            wake_stream(source);
        return;
    }
    // The state has to be set before the check-in, which gives the handle away.
    job->set_state(job_state::error);
    list->checkin(std::move(job));
    log_error_line(L"Spooled job " + std::to_wstring(job_id) + L" failed - no available job slots");
    wake_stream(source);
}

InterfacePtr<IPipeLine> Scheduler::find_job_pipeline(int32_t job_id, bool* in_spool) {
    // Job 5 is looked up under 134, first among the processing pipelines and then among the spool
    // pipelines.
    const uint32_t key = static_cast<uint32_t>(job_id) + pipeline_id_offset;
    if (in_spool != nullptr)
        *in_spool = false;
    if (const auto found = processing_pipelines_.find(key); found != processing_pipelines_.end())
        return found->second;
    if (const auto found = spool_pipelines_.find(key); found != spool_pipelines_.end()) {
        if (in_spool != nullptr)
            *in_spool = true;
        return found->second;
    }
    return {};
}

void Scheduler::handle_cancel_job_message(int32_t job_id) {
    halt_job(job_id, false);
}

void Scheduler::handle_hold_job_message(int32_t job_id) {
    halt_job(job_id, true);
}

void Scheduler::halt_job(int32_t job_id, bool hold) {
    if (InterfacePtr<IPipeLine> pipeline = find_job_pipeline(job_id)) {
        if (auto rip = pipeline.query<IRIPPipeLine>()) {
            if (hold)
                rip->hold();
            else
                rip->cancel();
        }
        // The return stands outside the query, so a job that has a pipeline is not also stopped at
        // the printer.
        return;
    }
    stop_printing_job(job_id, hold);
}

// Tries the job's running pipeline first, then the job in the list, and writes a log line when
// neither takes the note. A job id of 0 names no job and goes straight to the log.
void Scheduler::handle_job_note_message(const JobNoteMessage& note, bool is_error) {
    const int32_t job_id = note.get_job_id();
    if (job_id != 0) {
        if (InterfacePtr<IPipeLine> pipeline = find_job_pipeline(job_id)) {
            // The note is only lent to this handler, so the pipeline's queue gets a message of its
            // own.
            Message* copy =
                is_error ? static_cast<Message*>(
                               new AddJobErrorMessage(note.get_text(), job_id, note.get_origin()))
                         : new AddJobWarningMessage(note.get_text(), job_id, note.get_origin());
            copy->set_pass_through(true);
            pipeline->post_control(copy);
            return;
        }
        JobList* list = get_the_job_list();
        if (list == nullptr) {
            log_missing_list(L"Job List");
        } else {
            // A failure gives the copy back with its handle: a check-in that
            // failed leaves nothing to undo.
            try {
                // An empty handle falls through to the log line at the end, as both catches do;
                // only a finished check-in returns. An error replaces the job's message, while a
                // warning is added to its notes.
                if (JobCheckout job = list->checkout(job_id)) {
                    if (is_error)
                        job->message = note.get_text();
                    else
                        job->add_note(note.get_text());
                    list->checkin(std::move(job));
                    return;
                }
            } catch (const osl_exception&) {
            } catch (const std::exception&) {
            }
        }
    }
    log_error_line(format_text2(unreached_note_text, std::to_wstring(job_id), note.get_text()));
}

// Taking the pipeline by value holds a reference during the handler, whose tickle pass may change
// the maps.
void Scheduler::dispatch_pipeline_request(Message& message, InterfacePtr<IPipeLine> pipeline) {
    static const MessageTable<Scheduler, void, IPipeLine&> requests{
        [](Scheduler& s, PipeLineNeedsRIP&, IPipeLine& asking) {
            s.handle_pipe_line_needs_rip(asking);
        },
        [](Scheduler& s, PipeLineNeedsPrinter&, IPipeLine& asking) {
            s.handle_pipe_line_needs_printer(asking);
        },
    };
    requests.dispatch(*this, message, *pipeline.get());
}

void Scheduler::handle_pipe_line_needs_rip(IPipeLine& pipeline) {
    const auto rip = InterfacePtr<IPipeLine>(&pipeline).query<IRIPPipeLine>();
    if (!rip)
        return;
    // The pass is left out only if the pipeline is stopping and all three processing places are
    // taken. It ends at this job, so the jobs queued ahead get their chance to start before this
    // one moves on.
    if (!(pipeline.is_stopping() &&
          static_cast<int32_t>(processing_pipelines_.size()) >= max_processing_pipelines))
        run_inner_tickle(rip->get_job_id());
    // Called whether or not the pass ran, so the pipeline gets its answer even while it is
    // stopping.
    rip->finish_spooling(false);
}

void Scheduler::handle_pipe_line_needs_printer(IPipeLine& pipeline) {
    const auto rip = InterfacePtr<IPipeLine>(&pipeline).query<IRIPPipeLine>();
    if (!rip)
        return;
    // A stopping pipeline is still answered, but with false and without a pass. Otherwise the jobs
    // queued ahead are visited first, and only then is this one told to print.
    if (pipeline.is_stopping()) {
        rip->start_printing(false);
        return;
    }
    run_inner_tickle(rip->get_job_id());
    rip->start_printing(true);
}
