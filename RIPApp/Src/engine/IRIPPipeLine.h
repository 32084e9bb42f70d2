#pragma once
// IRIPPipeLine: what the Scheduler asks of a job's pipeline once it runs: to
// go on to printing or to finish spooling when the pipeline asked for it, its
// job, its progress, and to give the job up (cancel), to hold it or to halt.
// Called on the Scheduler's thread.

#include "foundation/IHvUnknown.h"

#include <cstdint>

struct SchedulerJobStatsEntry;

class IRIPPipeLine : public IHvUnknown {
public:
    static constexpr const char* interface_name = "IRIPPipeLine";

    // The answer to the pipeline's PipeLineNeedsPrinter; true when a printer
    // is now set. The argument is not used.
    virtual bool start_printing(bool unused) = 0;
    // The answer to the pipeline's PipeLineNeedsRIP. The argument is not used.
    virtual bool finish_spooling(bool unused) = 0;
    // The job's id; 0 while the pipeline has no job.
    virtual int32_t get_job_id() = 0;
    // halt(false) and halt(true).
    virtual void cancel() = 0;
    virtual void hold() = 0;
    // Fills the entry with the pipeline's progress.
    virtual void get_status(SchedulerJobStatsEntry& entry) = 0;
    // Stops the stages and chooses the state the job leaves with: held, or
    // cancelled.
    virtual void halt(bool hold) = 0;

protected:
    ~IRIPPipeLine() = default;
};
