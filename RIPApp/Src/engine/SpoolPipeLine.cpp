/*
 * Runs a job's stream through a writer into a spool file and keeps the job's record in step with
 * it. build_spool_chain comes first: it adds the source and the writer and keeps the writer's
 * index, by which the done, error and status handlers recognise the writer. The queue after the
 * writer has no reader until finish_spooling appends a draining stage. The state the job leaves
 * with is chosen on the way through set_next_state, and a halt that came first keeps
 * finish_spooling from choosing another.
 */
#include "engine/SpoolPipeLine.h"

#include "core/CoreLog.h"
#include "core/CoreObjects.h"
#include "core/HvSendData.h"
#include "engine/FixedText.h"
#include "engine/RawPostScriptWriter.h"
#include "foundation/HvObject.h"
#include "foundation/JobMessages.h"
#include "foundation/StageMessages.h"
#include "foundation/osl_exception.h"
#include "jobinput/HvJobSubmission.h"
#include "jobs/Job.h"
#include "jobs/JobClock.h"
#include "jobs/JobList.h"
#include "rip/raster/NullFilter.h"

#include "foundation/StringConversion.h"

#include <memory>
#include <utility>

#include <fmt/printf.h>
#include <fmt/xchar.h>

namespace {

constexpr size_t report_capacity = 1024;

} // namespace

void wake_stream(const InterfacePtr<IPoG>& source) {
    if (auto* stream = dynamic_cast<HvSendData*>(source.get()))
        stream->wake();
}

// The caller's lambda picks the report that fits the caught exception; the prefix and the job's
// error state are set before it runs.
template <class Report>
void SpoolPipeLine::start_spool_failed(Job& job, Report report) {
    error_prefix_ = L"Error starting spooler processing : job ";
    job.set_state(job_state::error);
    report();
}

bool SpoolPipeLine::build_spool_chain(JobCheckout job,
                                      InterfacePtr<IMessageDest> report_destination,
                                      InterfacePtr<IPoG> source) {
    {
        // Held to the end of this block only, so that the wake and the check-in after a failed
        // start run without it.
        MessageLock lock(*this);
        set_job(std::move(job));
        Job& spooled = *this->job();
        bool started = false;
        try {
            spooled.message.clear();
            spooled.message_flag = false;
            spooled.notes.clear();
            // The state an empty job leaves with; finish_spooling, an incomplete file or a writer
            // error replaces it later.
            set_next_state(job_state::done);
            add_stage(source);
            // Read between the two add_stage calls: with only the source added the count is 1,
            // which is the index the writer is about to get. Its stage id is 2.
            writer_index_ = get_stage_count();
            const std::wstring folder = spool_folder_for(spooled.settings);
            if (folder.empty())
                throw osl_logic_error(L"SpoolPipeLine: no preferences for the spool folder.");
            auto* writer = new HvObject<RawPostScriptWriter>();
            InterfacePtr<IPoG> writer_stage(static_cast<IPoG*>(writer), false);
            writer->init(spooled.id, RawPostScriptWriter::spool_threshold, folder, L".ps");
            add_stage(std::move(writer_stage));
            // The last argument asks for a complete chain, so the writer gets an output queue now
            // although no stage reads it yet. A stage added later takes that queue as its input.
            started = start(std::move(report_destination), input_capacity,
                            get_pipeline_queue_capacity(), {}, true);
        } catch (const osl_exception& e) {
            start_spool_failed(spooled, [&] { start_failed_osl(e); });
        } catch (const std::exception& e) {
            start_spool_failed(spooled, [&] { start_failed_std(e); });
        } catch (...) {
            start_spool_failed(spooled, [&] { start_failed_other(); });
        }
        if (started) {
            // The chain runs: what fails now is the job's record, not its spooling.
            try {
                spooled.set_state(job_state::spooling);
                spooled.spool_started = job_time_now();
                update_job(false);
            } catch (const osl_exception& e) {
                log_error_line(L"Error starting spooler processing : job " +
                               std::to_wstring(spooled.id) + L" : " + e.what());
            }
            return true;
        }
    }
    // The sender may wait for room in the stream: it goes on first.
    wake_stream(source);
    // Guarded on its own: a check-in that fails is logged, and the caller still learns from false
    // that nothing was spooled.
    try {
        write_back(WriteBack::check_in);
    } catch (const osl_exception& e) {
        log_error_line(e.what());
    }
    return false;
}

bool SpoolPipeLine::finish_spooling(bool) {
    MessageLock lock(*this);
    error_prefix_ = L"Error finishing spool processing : ";
    try {
        // After a halt the writer's output is closed, or drained already by
        // the NullFilter a hold left running; the halt has chosen the state.
        if (!halted_) {
            // The new stage reads the queue after the writer, so from here on the writer's output
            // is drained.
            add_stage(InterfacePtr<IPoG>(static_cast<IPoG*>(new HvObject<NullFilter>()), false));
            (void)start_pending_stages(false);
            // Chosen after the new stage is started: an exception above skips this and leaves the
            // outcome to the failure report.
            if (Job* spooled = job(); spooled != nullptr)
                // A job held for preview waits once RIP'ed, with its pages.
                set_next_state(spooled->needs_device_link() ? job_state::waiting_for_link
                                                            : job_state::waiting_to_rip);
        }
    } catch (const osl_exception& e) {
        finish_failed(e.what(),
                      std::make_unique<RTLExceptionMessage>(Thread::StartResult{}, self(), e));
    } catch (const std::exception& e) {
        const std::wstring text = widen(e.what());
        finish_failed(text,
                      std::make_unique<RTLExceptionMessage>(Thread::StartResult{}, self(), text));
    } catch (...) {
        finish_failed(L"unhandled exception 4",
                      std::make_unique<ExceptionMessage>(Thread::StartResult{}, self()));
    }
    // Reached after a halt and after a reported failure too, so the request is cleared and the job
    // written back before the check for the end.
    rip_requested_ = false;
    update_job(false);
    wake_if_done();
    return false;
}

// Uses the prefix finish_spooling has set. The message is only lent to the handler and is freed on
// return; no_stage goes with it because no single stage is to blame.
void SpoolPipeLine::finish_failed(const std::wstring& text,
                                  std::unique_ptr<ExceptionMessage> failure) {
    log_error_line(error_prefix_ + text);
    handle_exception_message(*failure, no_stage);
}

// With only the source and the writer, writer_index_ is 1 and there are three queues, so a hold
// passes 2 and 2, the writer's output. With the NullFilter added it passes 2 and 1, a last index
// below the first, so that the output stays open.
void SpoolPipeLine::halt(bool hold) {
    halted_ = true;
    if (!hold) {
        stop_stages(0, get_queue_count() - 1);
    } else if (get_stage_count() == writer_index_ + 1) {
        // The source and the writer finish the spool file; the writer's
        // output, which nothing reads yet, is closed so that it never waits
        // on it.
        stop_stages(writer_index_ + 1, get_queue_count() - 1);
    } else {
        // The NullFilter goes on draining the writer's output to the job's end.
        stop_stages(writer_index_ + 1, writer_index_);
    }
    record_halt(hold);
}

// The order of the tests decides: a failure is kept first, then a job in a RIP phase state, or no
// job at all, becomes held or deleted. For a job past that phase hold is not looked at, so a hold
// and a cancel both give its done state.
JobState SpoolPipeLine::halt_state(bool hold, JobState at_halt, const Job* job) {
    if (at_halt == job_state::failed || at_halt == job_state::failed_printable_again)
        return at_halt;
    if (job == nullptr)
        return hold ? job_state::held : job_state::deleted;
    if (is_rip_phase_state(job->get_state()))
        return hold ? job_state::held : job_state::deleted;
    return job->done_state();
}

// Gives 0 when no writer was ever added and -1 when its index no longer holds a stage.
int32_t SpoolPipeLine::get_spool_status() {
    if (writer_index_ < 0) {
        log_error_line(
            L"Internal non-fatal error: attempt to get spool status on non-spooling pipeline");
        return 0;
    }
    const InterfacePtr<IPoG> writer = get_stage(writer_index_);
    return writer ? writer->get_status() : -1;
}

bool SpoolPipeLine::handle_stage_done(DoneMessage& message, int32_t index) {
    const bool is_writer = index == writer_index_;
    // The writer's figures are read before the base class handles the end of the stage, and this
    // reference is dropped before that call so that it does not keep the stage alive.
    InterfacePtr<IPoG> writer = is_writer ? get_stage(index) : InterfacePtr<IPoG>();
    const auto* as_writer = dynamic_cast<const RawPostScriptWriter*>(writer.get());
    const int64_t written = as_writer != nullptr ? as_writer->bytes_written()
                            : writer             ? writer->get_status()
                                                 : 0;
    const bool complete = as_writer != nullptr && as_writer->is_complete();
    writer.release();
    const bool all_done = StdRIPPipeLine::handle_stage_done(message, index);
    Job* spooled = job();
    if (is_writer && spooled != nullptr) {
        spooled->spool_ended = job_time_now();
        spooled->data_size = written;
        spooled->spool_present = complete;
        if (!complete) {
            // Nothing of the job is left to print.
            spooled->set_spool_path(L"");
            // report_spool_error may have chosen the error state already; an incomplete file must
            // not turn that into a plain cancel.
            if (next_state() != job_state::error)
                set_next_state(job_state::deleted);
        }
        update_job(true);
    }
    return all_done;
}

bool SpoolPipeLine::report_error(uint32_t sender_id, const std::wstring& stage_name,
                                 const std::wstring& text) {
    // Stage ids start at 1 and indexes at 0: sender 2 gives index 1, the writer. Errors of other
    // stages go to the base class.
    if (static_cast<int32_t>(sender_id) - 1 != writer_index_)
        return StdRIPPipeLine::report_error(sender_id, stage_name, text);
    report_spool_error(text);
    return false;
}

void SpoolPipeLine::update_job_settings(JobBeginMessage& message, int32_t index) {
    // Taken once, while the job is spooling and has no path, so that a later begin message cannot
    // replace the path of the spool file.
    if (Job* spooled = job(); spooled != nullptr && spooled->get_state() == job_state::spooling &&
                              spooled->spool_path.empty())
        spooled->set_spool_path(message.get_path());
    StdRIPPipeLine::update_job_settings(message, index);
}

void SpoolPipeLine::report_spool_error(const std::wstring& text) {
    const std::wstring reported = text.empty() ? L"unhandled exception 5" : text;
    Job* spooled = job();
    const int32_t id = spooled != nullptr ? spooled->id : 0;
    // Only the log line is fitted to the capacity; the job's message keeps the whole text. Without
    // a job the line shows id 0.
    log_error_line(fit_to_buffer(fmt::sprintf(L"Spool pipeline error : job %d : %s", id, reported),
                                 report_capacity));
    if (spooled != nullptr)
        spooled->message = reported;
    // Set before the cancel goes to the first queue: when the writer then ends with an incomplete
    // file, handle_stage_done finds the error state and keeps it.
    set_next_state(job_state::error);
    put_later(get_queue(0), new CancelMessage(0, true));
    update_job(false);
}
