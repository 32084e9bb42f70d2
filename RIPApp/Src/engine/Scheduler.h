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
// Everything but create_queue, start and stop runs on the Scheduler's thread;
// the slots are its own and take no lock.

#include "core/CoreParts.h"
#include "foundation/EventGroup.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

class Job;
class Message;
class MessageQueue;
class NewSpooledJobMessage;
class PipelineReportMessage;
class SpoolPipeLine;

class Scheduler : public ICoreScheduler {
public:
    static constexpr int32_t job_slot_count = 12;
    static constexpr int32_t queue_capacity = 20;

    // Throws osl_logic_error "Only one scheduler may be started." while
    // another exists.
    Scheduler();

    void create_queue(InterfacePtr<IMessageDest> destination) override;
    Thread::StartResult start() override;
    bool stop() override;

    uint32_t get_id() override { return id_; }
    void set_id(uint32_t id) override { id_ = id; }
    void run() override;

    // "IHvUnknown" and "IRunnable".
    void* find_interface(const char* const& name);

protected:
    ~Scheduler();

private:
    struct JobSlot {
        int32_t job_id = 0;
        Job* job = nullptr; // the checked-out copy
        std::unique_ptr<SpoolPipeLine> pipeline;
    };

    // False for the stop message.
    bool handle(Message& message);
    void start_spooling(NewSpooledJobMessage& message);
    void take_report(PipelineReportMessage& report);
    void cancel_job(int32_t job_id);
    // Checks the slot's job back in and frees the slot.
    void finish(JobSlot& slot);
    JobSlot* find_slot(int32_t job_id);
    JobSlot* free_slot();
    void stop_all();

    std::atomic<uint32_t> id_{0};
    MessageQueue* queue_ = nullptr; // one reference
    InterfacePtr<IMessageDest> destination_;
    EventGroup ended_{1};
    std::array<JobSlot, job_slot_count> slots_;
};

// The parts of the engine start-up uses in place of their stand-ins.
void install_engine_parts(CoreParts& parts);
