#pragma once
// DeviceLinkPipeLine: the pipeline that has a job's device link computed
// before the job is RIP'ed. Its one stage, a DeviceLinkCalculator, asks the
// colour engine for the link of the job's colour chain (source, target and
// paper profiles, Job::get_colour_chain) and rendering intent; the engine
// keeps the link in its cache, where the RIP's own link creation of the same
// chain finds it. The pipeline stores nothing itself.
//
// The job comes in computing_link, holding the device-link slot, which the
// stage frees as soon as the engine has answered. When the stage ends the
// job goes on to waiting_to_rip; a failed stage gives it the job pipeline's
// error state; a cancel or hold stops the engine and leaves the state the
// halt chose. A start that fails logs "Error starting device link
// calculation : job <id> : <text>", gives the job that text as its message
// and the state failed (26), and lets go of the job.
//
// Created as HvObject<DeviceLinkPipeLine> by the Scheduler, which gives it
// the id job id + 129 and calls start on its own thread.

#include "engine/StdRIPPipeLine.h"

class DeviceLinkPipeLine : public StdRIPPipeLine {
public:
    using StdPipeLine::start;

    // Takes job (checked out, in computing_link) and starts the pipeline,
    // which reports to scheduler. True when it runs, job then empty; false
    // when it failed to start, the failure reported and job holding the job
    // again.
    bool start(JobCheckout& job, InterfacePtr<IMessageDest> scheduler);

protected:
    ~DeviceLinkPipeLine() = default;

    void start_failed_std(const std::exception& e) override;
    void start_failed_osl(const osl_exception& e) override;
    void start_failed_other() override;
    bool handle_stage_done(DoneMessage& message, int32_t index) override;

private:
    void report_start_failure(const std::wstring& text);
};
