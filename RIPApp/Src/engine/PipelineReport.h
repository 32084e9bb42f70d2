#pragma once
// How the stages of a pipeline report to the Scheduler: each stage's
// destination is a PipelineReportDest, which wraps every message the stage
// sends (its exception and done messages) in a PipelineReportMessage naming
// the job, and puts that into the Scheduler's queue. Any stage thread puts.

#include "foundation/IMessageDest.h"
#include "foundation/InterfacePtr.h"
#include "foundation/Message.h"

#include <cstdint>
#include <memory>

class PipelineReportMessage : public Message {
public:
    PipelineReportMessage(int32_t job_id, Message* report) : job_id_(job_id), report_(report) {}

    int32_t get_job_id() const { return job_id_; }
    Message* get_report() const { return report_.get(); }

private:
    int32_t job_id_;
    std::unique_ptr<Message> report_;
};

// Made as HvObject<PipelineReportDest>.
class PipelineReportDest : public IMessageDest {
public:
    PipelineReportDest(int32_t job_id, InterfacePtr<IMessageDest> scheduler)
        : job_id_(job_id), scheduler_(std::move(scheduler)) {}

    void put(Message* message) override;
    void put_flush(Message* message) override { put(message); }

    // "IHvUnknown" and "IMessageDest".
    void* find_interface(const char* const& name);

protected:
    ~PipelineReportDest() = default;

private:
    const int32_t job_id_;
    const InterfacePtr<IMessageDest> scheduler_;
};
