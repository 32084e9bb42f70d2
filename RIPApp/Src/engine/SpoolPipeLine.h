#pragma once
// SpoolPipeLine: the pipeline that spools a streamed job: the job's stream
// (the source stage, id 1) feeds a RawPostScriptWriter (id 2), which makes
// the job's spool file in the spool folder, names it, tells the pipeline what
// the document's comments say and announces the data once 3 MiB are on disk
// or the data has ended. The announcement goes to the Scheduler as
// PipeLineNeedsRIP; its answer, finish_spooling, appends a NullFilter that
// drains the writer's output from then on, and chooses the state the job
// leaves with: 5 when it needs a device link first, else 22. An empty job is
// never announced and leaves as finished (1); a job whose file was given up
// (its stream cancelled) leaves as cancelled (3); a writer failure logs
// "Spool pipeline error : job <id> : <text>" and leaves it in error (2).
//
// Halts: a cancel stops every stage (the writer removes its file) and the job
// leaves as cancelled; a hold lets the source and the writer finish the file
// and the job leaves held (7). Either way the halt's state stands, also
// against a finish_spooling that comes after it, and the writer is never left
// waiting on its output: before the NullFilter that queue is closed, after it
// the NullFilter goes on draining it.
//
// Created as HvObject<SpoolPipeLine> by the Scheduler, which gives it the
// id job id + 129 and calls build_spool_chain, finish_spooling and halt on
// its own thread.

#include "engine/PSPipeLine.h"

#include <memory>

// A stream's writer waiting to hand over its data goes on at once, because
// no pipeline will take the stream; nothing for any other source.
void wake_stream(const InterfacePtr<IPoG>& source);

class SpoolPipeLine : public PSPipeLine {
public:
    // Takes the job, builds and starts the chain; on false the job is
    // already checked back in and the stream woken.
    bool build_spool_chain(JobCheckout job, InterfacePtr<IMessageDest> report_destination,
                           InterfacePtr<IPoG> source);

    bool finish_spooling(bool unused) override;
    // Holding lets the source and the writer finish the spool file; a cancel
    // stops them too. A halt chooses for good: 7 or 3 while spooling, the
    // job's done state later; a failed RIP or print stays.
    void halt(bool hold) override;

protected:
    ~SpoolPipeLine() = default;

    JobState halt_state(bool hold, JobState at_halt, const Job* job) override;
    void update_job_settings(JobBeginMessage& message, int32_t index) override;

    int32_t get_spool_status() override;
    bool handle_stage_done(DoneMessage& message, int32_t index) override;
    bool report_error(uint32_t sender_id, const std::wstring& stage_name,
                      const std::wstring& text) override;

private:
    // The job's error state and the start-failure report.
    template <class Report>
    void start_spool_failed(Job& job, Report report);
    void report_spool_error(const std::wstring& text);
    void finish_failed(const std::wstring& text, std::unique_ptr<ExceptionMessage> failure);
    IRunnable* self() { return static_cast<IPipeLine*>(this); }

    int32_t writer_index_ = -1;
    // Set by a halt, on the Scheduler's thread, which finish_spooling runs on too.
    bool halted_ = false;
};
