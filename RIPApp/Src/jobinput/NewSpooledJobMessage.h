#pragma once
// NewSpooledJobMessage: a job an input method streams, on its way to the
// Scheduler, with the stream that is to be its spool pipeline's source stage.
// Not pass-through.
//
// The message owns the job until the receiver takes it; a message destroyed
// with its job still inside (no Scheduler, a closed queue) frees the job. It
// holds one reference to the stage.

#include "foundation/IPoG.h"
#include "foundation/InterfacePtr.h"
#include "foundation/Message.h"
#include "jobs/Job.h"

#include <memory>

class NewSpooledJobMessage : public Message {
public:
    NewSpooledJobMessage(uint32_t sender_id, std::unique_ptr<Job> job, InterfacePtr<IPoG> stage)
        : Message(sender_id, false), job_(std::move(job)), stage_(std::move(stage)) {}

    Job* get_job() const { return job_.get(); }
    std::unique_ptr<Job> take_job() { return std::move(job_); }
    const InterfacePtr<IPoG>& get_stage() const { return stage_; }

private:
    std::unique_ptr<Job> job_;
    InterfacePtr<IPoG> stage_;
};
