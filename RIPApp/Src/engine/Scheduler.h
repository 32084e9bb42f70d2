#pragma once
// Scheduler: the server's one job scheduler, made as HvObject<Scheduler> by
// start-up with one reference for its creator. It runs on its own thread
// behind a queue of 20 and works in job slots, twelve of them, each holding
// one job checked out of the job list with the pipeline that works on it.
//
// As far as it is built it takes the jobs input methods stream
// (NewSpooledJobMessage): the job is added to the job list and checked out,
// given a slot and a spool pipeline whose source is the job's stream; when
// no slot is free, or the pipeline cannot be built, the failure is logged and
// the stream woken, so that its writer gives up at once. When the pipeline's
// stages are done the job is checked back in with its spool file, or with
// the failure noted. CancelJobMessage gives up a job being spooled; a
// StopMessage stops every pipeline and ends the thread.
//
// Its handling runs on the Scheduler's thread (SchedulerBase); the slots are
// its own and take no lock.

#include "core/SchedulerBase.h"

#include <array>
#include <cstdint>
#include <memory>

class Job;
class Message;
class NewSpooledJobMessage;
class PipelineReportMessage;
class SpoolPipeLine;

class Scheduler : public SchedulerBase {
public:
    static constexpr int32_t job_slot_count = 12;

    Scheduler();

protected:
    ~Scheduler();

    // False for the stop message.
    bool handle(Message& message) override;
    // Stops every pipeline and gives back the jobs still checked out.
    void stopped() override;

private:
    struct JobSlot {
        int32_t job_id = 0;
        Job* job = nullptr; // the checked-out copy
        std::unique_ptr<SpoolPipeLine> pipeline;
    };

    // Every fifth tickle the queue snapshot for the web interface, every
    // sixtieth the clean-up of old files (Scheduler_tickle.cpp).
    void handle_tickle_message();
    void write_web_snapshot();
    void start_spooling(NewSpooledJobMessage& message);
    void take_report(PipelineReportMessage& report);
    void cancel_job(int32_t job_id);
    // Checks the slot's job back in and frees the slot.
    void finish(JobSlot& slot);
    JobSlot* find_slot(int32_t job_id);
    JobSlot* free_slot();
    std::array<JobSlot, job_slot_count> slots_;
    int32_t tickles_ = 0; // since the last clean-up
};

// The parts of the engine start-up uses in place of their stand-ins.
void install_engine_parts(CoreParts& parts);
