#include "engine/Scheduler.h"

#include "core/CoreLog.h"
#include "core/SchedulerLink.h"
#include "engine/IRIPPipeLine.h"
#include "engine/RawPostScriptReader.h"
#include "engine/StdRIPPipeLine.h"
#include "foundation/HvObject.h"
#include "foundation/JobMessages.h"
#include "foundation/MessageTable.h"
#include "foundation/SchedulerMessages.h"
#include "foundation/StageMessages.h"
#include "jobinput/NewSpooledJobMessage.h"

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() = default; // the maps release what is left

bool Scheduler::handle(Message& message) {
    if (message.get_sender_id() == scheduler_address)
        return dispatch_message(message);
    return take_pipeline_message(message);
}

bool Scheduler::dispatch_message(Message& message) {
    // Every row but the stop keeps the Scheduler running.
    static const MessageTable<Scheduler, bool> commands{
        [](Scheduler& s, TickleMessage& tickle) {
            s.handle_tickle_message(tickle, -1, false);
            return true;
        },
        [](Scheduler& s, GetSchedulerJobStatsMessage& stats) {
            s.handle_get_scheduler_job_stats_message(stats);
            return true;
        },
        [](Scheduler& s, const CancelJobMessage& cancel) {
            s.handle_cancel_job_message(cancel.get_job_id());
            return true;
        },
        [](Scheduler& s, const HoldJobMessage& hold) {
            s.handle_hold_job_message(hold.get_job_id());
            return true;
        },
        [](Scheduler& s, StopMessage&) { return s.handle_stop_message(); },
        [](Scheduler& s, const AddJobWarningMessage& warning) {
            s.handle_job_note_message(warning, false);
            return true;
        },
        [](Scheduler& s, const AddJobErrorMessage& error) {
            s.handle_job_note_message(error, true);
            return true;
        },
        [](Scheduler& s, PSFatalMessage&) {
            s.handle_ps_fatal_message();
            return true;
        },
        [](Scheduler& s, NewSpooledJobMessage& spooled) {
            s.handle_new_spooled_job_message(spooled);
            return true;
        },
        [](Scheduler& s, SchedulerPassMessage&) {
            if (!s.stopping_)
                s.run_inner_tickle(-1);
            return true;
        },
    };
    return commands.dispatch(*this, message).value_or(true);
}

bool Scheduler::take_pipeline_message(Message& message) {
    const uint32_t id = message.get_sender_id();
    PipelineMap* map = &processing_pipelines_;
    auto found = map->find(id);
    if (found == map->end()) {
        map = &spool_pipelines_;
        found = map->find(id);
    }
    if (found == map->end()) {
        // A pipeline sends nothing after its DoneMessage: an internal error,
        // which must not end the Scheduler.
        log_error_line(L"Scheduler: pipeline not found (" + std::to_wstring(id) + L")");
        return true;
    }
    if (dynamic_cast<DoneMessage*>(&message) == nullptr) {
        dispatch_pipeline_request(message, found->second);
        return true;
    }
    InterfacePtr<IPipeLine> ended = std::move(found->second);
    map->erase(found);
    // The job leaves its pipeline here rather than with the pipeline's last
    // reference, which its own thread may drop after the Scheduler is gone.
    if (auto* rip = dynamic_cast<StdRIPPipeLine*>(ended.get()))
        rip->check_in_job();
    ended.release();
    if (stopping_)
        return --pending_done_ != 0;
    // The job's new state, or the pipeline's free place, may let work start
    // now rather than at the next tickle of the timer.
    run_inner_tickle(-1);
    return true;
}

bool Scheduler::handle_stop_message() {
    if (stopping_)
        return true;
    stopping_ = true;
    pending_done_ = 0;
    // A job being RIP'ed or printed is held, not cancelled: a shut-down
    // keeps it in the list for the next start. A stream still being spooled
    // is given up, as its sender is told.
    for (PipelineMap* map : {&processing_pipelines_, &spool_pipelines_}) {
        for (auto& [id, pipeline] : *map) {
            if (auto rip = pipeline.query<IRIPPipeLine>())
                rip->halt(map == &processing_pipelines_);
            ++pending_done_;
        }
    }
    return pending_done_ > 0;
}

void Scheduler::handle_ps_fatal_message() {
    if (const InterfacePtr<IMessageDest>& ui = ui_destination())
        ui->put(new PSFatalMessage());
}

void install_engine_parts(CoreParts& parts) {
    parts.make_scheduler = []() -> ICoreScheduler* { return new HvObject<Scheduler>(); };
    install_spool_file_reader(parts);
}
