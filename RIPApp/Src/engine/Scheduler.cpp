#include "engine/Scheduler.h"

#include "core/CoreLog.h"
#include "core/CoreObjects.h"
#include "core/HvSendData.h"
#include "core/SchedulerLink.h"
#include "engine/PipelineReport.h"
#include "engine/SpoolFileName.h"
#include "engine/SpoolPipeLine.h"
#include "foundation/HvObject.h"
#include "foundation/JobMessages.h"
#include "foundation/SchedulerMessages.h"
#include "foundation/osl_exception.h"
#include "jobinput/HvJobSubmission.h"
#include "jobinput/NewSpooledJobMessage.h"
#include "jobs/JobClock.h"
#include "jobs/JobList.h"

#include <fmt/format.h>
#include <fmt/xchar.h>

namespace {

// Where a streamed job's spool file goes: as for the files input methods
// spool themselves.
std::wstring spool_folder_of(const Job& job) {
    std::wstring folder = spool_folder_for(job.settings);
    if (folder.empty())
        throw osl_logic_error(L"Scheduler: no preferences for the spool folder.");
    return folder;
}

} // namespace

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() { stopped(); }

bool Scheduler::handle(Message& message) {
    if (!SchedulerBase::handle(message))
        return false;
    if (auto* spooled = dynamic_cast<NewSpooledJobMessage*>(&message))
        start_spooling(*spooled);
    else if (auto* report = dynamic_cast<PipelineReportMessage*>(&message))
        take_report(*report);
    else if (auto* cancel = dynamic_cast<CancelJobMessage*>(&message))
        cancel_job(cancel->get_job_id());
    else if (dynamic_cast<TickleMessage*>(&message) != nullptr)
        handle_tickle_message();
    return true;
}

Scheduler::JobSlot* Scheduler::find_slot(int32_t job_id) {
    for (JobSlot& slot : slots_)
        if (slot.pipeline && slot.job_id == job_id)
            return &slot;
    return nullptr;
}

Scheduler::JobSlot* Scheduler::free_slot() {
    for (JobSlot& slot : slots_)
        if (!slot.pipeline)
            return &slot;
    return nullptr;
}

void Scheduler::start_spooling(NewSpooledJobMessage& message) {
    auto* stream = dynamic_cast<HvSendData*>(message.get_stage().get());
    std::unique_ptr<Job> new_job = message.take_job();
    const auto give_up = [&](const std::wstring& line) {
        log_error_line(line);
        if (stream != nullptr)
            stream->wake();
    };
    if (!new_job || stream == nullptr) {
        give_up(L"Spool pipeline start failed - no job or stream");
        return;
    }
    const int32_t job_id = new_job->id;
    JobList* list = get_the_job_list();
    if (list == nullptr) {
        log_missing_list(L"Job List");
        give_up(fmt::format(L"Spool pipeline start for job {} failed - no job list", job_id));
        return;
    }
    Job* job = new_job.release();
    list->add_and_checkout(job);
    if (job == nullptr) {
        give_up(fmt::format(L"Spool pipeline start for job {} failed - the job is in use", job_id));
        return;
    }
    JobSlot* slot = free_slot();
    if (slot == nullptr) {
        list->checkin(job);
        give_up(fmt::format(L"Spool pipeline start for job {} failed - no available job slots", job_id));
        return;
    }
    try {
        job->set_spool_path(make_spool_file_path(spool_folder_of(*job), job->source_name, job_id));
        job->spool_started = job_time_now();
        slot->job_id = job_id;
        slot->job = job;
        slot->pipeline = std::make_unique<SpoolPipeLine>(
            job_id, message.get_stage(), job->spool_path,
            own_queue(), get_pipeline_queue_capacity());
    } catch (const osl_exception& e) {
        slot->pipeline.reset();
        slot->job = nullptr;
        job->set_spool_path(L"");
        list->checkin(job);
        give_up(fmt::format(L"Spool pipeline start for job {} failed - {}", job_id, e.what()));
        return;
    }
    if (!slot->pipeline->start()) {
        // The stages that did start end on their own and report; the slot
        // stays taken until they have.
        give_up(fmt::format(L"Spool pipeline start for job {} failed - a stage did not start", job_id));
    }
}

void Scheduler::take_report(PipelineReportMessage& report) {
    JobSlot* slot = find_slot(report.get_job_id());
    if (slot == nullptr || report.get_report() == nullptr)
        return;
    if (slot->pipeline->take_report(*report.get_report()))
        finish(*slot);
}

void Scheduler::cancel_job(int32_t job_id) {
    if (JobSlot* slot = find_slot(job_id))
        slot->pipeline->cancel();
}

void Scheduler::finish(JobSlot& slot) {
    Job* job = slot.job;
    const std::unique_ptr<SpoolPipeLine> pipeline = std::move(slot.pipeline);
    slot = JobSlot{};
    if (job == nullptr)
        return;
    if (pipeline->succeeded()) {
        job->spool_ended = job_time_now();
        job->spool_present = true;
    } else {
        job->set_spool_path(L"");
        job->spool_present = false;
        if (!pipeline->get_error().empty()) {
            log_error_line(fmt::format(L"Spool pipeline error : job {} : {}", job->id, pipeline->get_error()));
            job->add_note(pipeline->get_error());
        } else {
            // The writer gave the job up: nothing of it is left to print.
            job->set_state(job_state::deleted);
        }
    }
    if (JobList* list = get_the_job_list())
        list->checkin(job);
    else
        delete job;
}

void Scheduler::stopped() {
    JobList* list = get_the_job_list();
    for (JobSlot& slot : slots_) {
        if (!slot.pipeline)
            continue;
        slot.pipeline.reset();
        if (slot.job != nullptr) {
            slot.job->set_spool_path(L"");
            if (list != nullptr)
                list->undo_checkout(slot.job_id, slot.job);
            else
                delete slot.job;
        }
        slot = JobSlot{};
    }
}

void install_engine_parts(CoreParts& parts) {
    parts.make_scheduler = []() -> ICoreScheduler* { return new HvObject<Scheduler>(); };
}
