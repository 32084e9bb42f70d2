// The job pipeline's life: its start, the Scheduler's operations, the job's
// leaving, and the lock under which all of them work.
#include "engine/StdRIPPipeLine.h"

#include "core/CoreLog.h"
#include "core/CoreObjects.h"
#include "core/RIPType.h"
#include "engine/DocumentFeatures.h"
#include "engine/SelectPrinter.h"
#include "foundation/SchedulerMessages.h"
#include "foundation/StageMessages.h"
#include "foundation/TextCatalogue.h"
#include "foundation/osl_exception.h"
#include "jobs/HvJobInfo.h"
#include "jobs/JobClock.h"
#include "jobs/JobList.h"

#include <exception>
#include <utility>

namespace {

// The text of the request to finish spooling sent to a pipeline that does
// not spool.
constexpr uint32_t not_spooling_text = 471;

} // namespace

StdRIPPipeLine::StdRIPPipeLine() = default;

StdRIPPipeLine::~StdRIPPipeLine() {
    // A printer still held (a pipeline that ended without its print stage's
    // end) goes back, so that it is not out of the search for good.
    give_printer_back();
    // The job leaves after the printer, because the printer's counter takes the job's printed
    // pages.
    check_in_job();
    // An index still set means that release_stage has not finished for the source stage. If the
    // stage is still there, the input type hears of its end now; its exceptions are swallowed, as
    // one leaving a destructor would end the process.
    if (source_index_ >= 0) {
        if (InterfacePtr<IPoG> source = get_stage(source_index_);
            source && input_type_ != nullptr) {
            try {
                input_type_->source_done(source);
            } catch (...) {
            }
        }
        StdPipeLine::release_stage(source_index_);
        source_index_ = -1;
    }
}

// The two faces lie at different addresses in the object, so the caller must use the pointer as
// exactly the interface it named. No reference is counted here, and an unknown name gives null.
void* StdRIPPipeLine::find_interface(const char* const& name) {
    if (is_unknown_interface(name) || names_interface(name, IRIPPipeLine::interface_name))
        return static_cast<IRIPPipeLine*>(this);
    if (names_interface(name, IRunnable::interface_name) ||
        names_interface(name, IPipeLine::interface_name))
        return static_cast<IPipeLine*>(this);
    return nullptr;
}

// enter answers the nesting depth: 1 marks the outermost holder, while a nested one gets 2 or more
// and leaves the deferred puts alone.
StdRIPPipeLine::MessageLock::MessageLock(StdRIPPipeLine& pipeline)
    : pipeline_(pipeline), outermost_(pipeline.message_lock_.enter() == 1) {}

// The lock is let go before the flush, so a put that blocks on a full queue does not keep other
// threads from message_lock_.
StdRIPPipeLine::MessageLock::~MessageLock() {
    pipeline_.message_lock_.leave();
    if (outermost_)
        pipeline_.deferred_puts_.flush();
}

void StdRIPPipeLine::put_later(InterfacePtr<IMessageDest> destination, Message* message) {
    deferred_puts_.add(std::move(destination), message);
}

// Callers clear rip_requested_ or awaiting_printer_ first; with either still set keeps_open holds
// and no message is sent.
void StdRIPPipeLine::wake_if_done() {
    if (any_stage_held() || keeps_open())
        return;
    put_later(get_control_queue(), new Message());
}

void StdRIPPipeLine::set_next_state(JobState state) {
    exit_state_.choose(state);
}

void StdRIPPipeLine::record_halt(bool hold) {
    exit_state_.halt(hold);
}

JobState StdRIPPipeLine::next_state() {
    const PipelineExitState::Choice choice = exit_state_.choice();
    return choice.halted ? halt_state(choice.hold, choice.state, job_.get()) : choice.state;
}

// A cancel deletes the job whatever it met. A hold keeps a failure visible: met at failed it stays
// failed, while met at waiting_to_print it becomes the job's done state, or held when there is no
// job to ask.
JobState StdRIPPipeLine::halt_state(bool hold, JobState at_halt, const Job* job) {
    if (!hold)
        return job_state::deleted;
    if (at_halt == job_state::failed || at_halt == job_state::failed_printable_again ||
        at_halt == job_state::error)
        return at_halt;
    return job != nullptr ? job->done_state() : job_state::held;
}

JobState StdRIPPipeLine::get_next_state() {
    MessageLock lock(*this);
    return next_state();
}

void StdRIPPipeLine::choose_input_slot(IPrinterTypeAccess* type) {
    if (job_ != nullptr)
        choose_input_slot_for(*job_, type);
}

JobCheckout StdRIPPipeLine::release_job() {
    return std::exchange(job_, JobCheckout());
}

StdRIPPipeLine::StartHold::StartHold(StdRIPPipeLine& pipeline, JobCheckout& starter)
    : pipeline_(pipeline), starter_(starter) {
    pipeline.set_job(std::move(starter));
}

StdRIPPipeLine::StartHold::~StartHold() {
    if (!started_)
        starter_ = pipeline_.release_job();
}

int32_t StdRIPPipeLine::get_job_id() {
    MessageLock lock(*this);
    return job_ != nullptr ? job_->id : 0;
}

// A check-in empties job_ before the list is even looked up, so neither a missing list nor an
// error from checkin leaves the pipeline holding the job. The other two ways keep job_ and do
// nothing more than log when there is no list.
void StdRIPPipeLine::write_back(WriteBack how) {
    MessageLock lock(*this);
    if (job_ == nullptr)
        return;
    // A job checking in leaves whatever the check-in does: a copy the list
    // did not take goes back with its handle.
    JobCheckout leaving = how == WriteBack::check_in ? release_job() : JobCheckout();
    JobList* list = get_the_job_list();
    if (list == nullptr) {
        log_missing_list(L"Job List");
        return;
    }
    if (how == WriteBack::check_in) {
        list->checkin(std::move(leaving));
        return;
    }
    list->update(job_);
    // The save follows the update, so that the file contains the copy just published.
    if (how == WriteBack::publish_and_save)
        list->save();
}

// Errors are logged and not raised, because the destructor calls this too. A second call finds no
// job and does nothing.
void StdRIPPipeLine::check_in_job() {
    MessageLock lock(*this);
    if (job_ == nullptr)
        return;
    // This is read before write_back empties job_, since the state after a hold may depend on the
    // job. With waiting_to_print chosen, 0 pages ripped gives done and 1 page leaves the choice as
    // it is.
    JobState leaving = next_state();
    if (leaving == job_state::waiting_to_print && job_->pages_ripped == 0)
        leaving = job_state::done;
    try {
        job_->set_state(leaving);
        write_back(WriteBack::check_in);
    } catch (const osl_exception& e) {
        log_error_line(L"Error checking in job : " + e.what());
    } catch (const std::exception&) {
        log_error_line(L"Error checking in job : unhandled exception");
    }
    // The job leaves once: one whose state could not be set goes back as it was.
    job_.reset();
}

// The message is owned from the first line, so a warning or error is deleted on return. The
// handler's answer is dropped: a note handled here cannot end the control loop.
void StdRIPPipeLine::post_control(Message* message) {
    std::unique_ptr<Message> owned(message);
    if (dynamic_cast<AddJobWarningMessage*>(owned.get()) != nullptr ||
        dynamic_cast<AddJobErrorMessage*>(owned.get()) != nullptr) {
        (void)handle_done_message(*owned);
        return;
    }
    StdPipeLine::post_control(owned.release());
}

// The input type is told first, while the stage is still held. If source_done throws, stage_done
// clears the entry, and the destructor then finds no stage to report a second time.
void StdRIPPipeLine::release_stage(int32_t index) {
    if (index == source_index_ && input_type_ != nullptr) {
        if (InterfacePtr<IPoG> source = get_stage(index))
            input_type_->source_done(source);
        source_index_ = -1;
    }
    StdPipeLine::release_stage(index);
}

// The state and the prefix are set before report runs, so that the failure hook meets both.
template <class Report>
void StdRIPPipeLine::start_rip_failed(Report report) {
    if (job_ != nullptr)
        job_->set_state(job_state::failed);
    error_prefix_ = L"Error starting RIP processing : job ";
    report();
}

// The hold is declared after the lock and so destroyed before it: a job given back returns to the
// starter's handle while message_lock_ is still held.
bool StdRIPPipeLine::start_rip(JobCheckout& job, InterfacePtr<IMessageDest> output) {
    MessageLock lock(*this);
    StartHold hold(*this, job);
    try {
        choose_input_slot(job_->settings.get_printer_type());
        // Without keep flags the job asks for a printer while it is RIP'ed, and waits to print
        // unless a later report chooses otherwise. With them it ends as held_for_preview or done.
        if (job_->has_no_keep_flags()) {
            set_next_state(job_state::waiting_to_print);
            job_->set_state(job_state::ripping_wants_printer);
        } else {
            set_next_state(job_->settings.hold_for_preview ? job_state::held_for_preview
                                                           : job_state::done);
            job_->set_state(job_state::ripping);
        }
        if (!start_job(std::move(output)))
            return false;
        // The stages may already be running, but their reports are handled under message_lock_, so
        // the start time and the first update come before any of them.
        job_->rip_started = job_time_now();
        update_job(false);
        hold.started();
        return true;
    } catch (const osl_exception& e) {
        start_rip_failed([&] { start_failed_osl(e); });
    } catch (const std::exception& e) {
        start_rip_failed([&] { start_failed_std(e); });
    } catch (...) {
        start_rip_failed([&] { start_failed_other(); });
    }
    return false;
}

bool StdRIPPipeLine::start_job(InterfacePtr<IMessageDest> output) {
    input_type_ = job_->get_rip_type();
    if (input_type_ == nullptr)
        throw osl_logic_error(L"StdRIPPipeLine::start_job: the job's input type is not installed.");
    InterfacePtr<IHvJobInfo> info = HvJobInfo::create(*job_);
    // The source stage counts the bytes it read: the read status of the job.
    status_index_ = source_index_ = rip_start_index_ = printer_request_index_ = get_stage_count();
    add_stage(input_type_->create_pipeline(info, job_->rip_data));
    back_end_started_ = true;
    // Input that no interpreter renders arrives as lines, composite.
    build_rip_chain(false, false, nullptr);
    return start(std::move(output), input_capacity, get_pipeline_queue_capacity(), {},
                 job_->has_no_keep_flags());
}

// The order matters: the flag is cleared so that it no longer keeps the pipeline open, and the
// print stages are added before wake_if_done looks whether a stage is held.
bool StdRIPPipeLine::start_printing(bool) {
    MessageLock lock(*this);
    awaiting_printer_ = false;
    start_final_processing();
    wake_if_done();
    return false;
}

void StdRIPPipeLine::start_final_processing() {
    if (job_ == nullptr || is_stopping())
        return;
    using namespace job_state;
    const JobState state = job_->get_state();
    // Only a job that still wants a printer goes on; in any other state the call changes nothing.
    if (state != spooling_ripping_wants_printer && state != ripping_wants_printer &&
        state != ripped_wants_printer)
        return;
    try {
        // Stages added after the chain's last stage has ended would wait for
        // input for ever: the job then waits for a print pipeline as it is.
        const bool chain_open = static_cast<bool>(get_stage(get_stage_count() - 1));
        // The job's own media position stays as the document set it.
        int32_t media_position = media_position_while_ripped(*job_);
        // Without a tray position no printer is searched for, and the job takes the waiting branch
        // below. select_printer gets the position by pointer, and the print chain is built with
        // what it holds afterwards.
        if (chain_open && media_position != no_tray_position(*job_)) {
            bool message_changed = false;
            printer_ = select_printer(*job_, &media_position, &message_changed);
        }
        if (printer_ != nullptr) {
            // If a later step throws, printer_ stays set and the printer goes back in the
            // destructor at the latest.
            set_next_state(done);
            build_print_chain(media_position);
            publish_printer(*printer_);
            job_->set_state(state == spooling_ripping_wants_printer ? spooling_ripping_printing
                            : state == ripping_wants_printer        ? ripping_printing
                                                                    : printing);
        } else {
            // The job is RIP'ed to the end and waits for its print pipeline.
            set_next_state(waiting_to_print);
            if (chain_open)
                finish_rip_chain();
            // A job at ripped_wants_printer keeps that state here; the two others lose only the
            // wish for a printer, so ripping_wants_printer becomes ripping.
            if (state == spooling_ripping_wants_printer)
                job_->set_state(spooling_ripping);
            else if (state == ripping_wants_printer)
                job_->set_state(ripping);
        }
        update_job(false);
        return;
    } catch (const osl_exception& e) {
        error_prefix_ = L"Error starting final processing : job ";
        extend_failed_osl(e);
    } catch (const std::exception& e) {
        error_prefix_ = L"Error starting final processing : job ";
        extend_failed_std(e);
    } catch (...) {
        error_prefix_ = L"Error starting final processing : job ";
        extend_failed_other();
    }
    // After a failure the list still gets the job as the failure hook left it.
    update_job(false);
}

// This pipeline does not spool, so the request is treated as a failure of the job. The message
// lives on the stack: its handler may neither keep nor delete it. rip_requested_ is cleared before
// wake_if_done, which would otherwise send nothing.
bool StdRIPPipeLine::finish_spooling(bool) {
    MessageLock lock(*this);
    set_next_state(job_state::error);
    RTLExceptionMessage failure({}, static_cast<IPipeLine*>(this), get_text(not_spooling_text));
    handle_exception_message(failure, no_stage);
    rip_requested_ = false;
    update_job(false);
    wake_if_done();
    return false;
}

// The first halt wins, as stop_stages sets the stopping flag: a cancel that follows a hold returns
// at once and the job stays held. The stages' on_stop runs on the caller's thread.
void StdRIPPipeLine::halt(bool hold) {
    if (is_stopping())
        return;
    stop_stages(0, get_queue_count() - 1);
    record_halt(hold);
}
