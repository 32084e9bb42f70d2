#pragma once
// Scheduler: the server's one job scheduler, made as HvObject<Scheduler> by
// start-up with one reference for its creator. It runs on its own thread
// behind a queue of 20 (SchedulerBase) and keeps the register of running
// pipelines: the device-link, RIP and print pipelines (at most three) and the
// spool pipelines (the twelve job slots), each under its id, the job's id +
// 129, holding one reference.
//
// The run loop: a message addressed to the Scheduler (0x80) goes to its
// handlers; any other comes from a registered pipeline, found by its sender
// id: its DoneMessage ends the registration (the job leaves the pipeline
// then, on this thread), its requests go to their handlers. A message whose
// pipeline is not registered is logged and dropped.
//
// Stopping: the first StopMessage halts every registered pipeline as a
// cancel and the thread ends with the last of their DoneMessages (at once
// when none runs); so nothing a pipeline or its stages do happens after the
// stop has returned in time. Meanwhile tickles are still answered and new
// streamed jobs are refused; everything else is handled as usual.
//
// Everything here runs on the Scheduler's thread and takes no lock of its
// own; the pipelines lock themselves.
//
// The files by concern: Scheduler.cpp (the loop, the register, stopping),
// Scheduler_tickle.cpp, Scheduler_starts.cpp, Scheduler_commands.cpp,
// Scheduler_stats.cpp.

#include "core/SchedulerBase.h"
#include "engine/IPipeLine.h"
#include "jobs/JobList.h"
#include "jobs/JobState.h"

#include <cstdint>
#include <map>
#include <string>

class GetSchedulerJobStatsMessage;
class Job;
class JobList;
class JobNoteMessage;
class Message;
class NewSpooledJobMessage;
class Printer;
class SchedulerJobStatsMessage;
class TickleMessage;

class Scheduler : public SchedulerBase {
public:
    static constexpr int32_t max_processing_pipelines = 3;
    static constexpr int32_t max_spool_pipelines = 12;
    // A pipeline's id is its job's id plus this.
    static constexpr uint32_t pipeline_id_offset = 129;

    Scheduler();

protected:
    ~Scheduler();

    // The run loop's step for one message; false ends the thread.
    bool handle(Message& message) override;

private:
    using PipelineMap = std::map<uint32_t, InterfacePtr<IPipeLine>>;

    // A message to the Scheduler itself; false ends the thread.
    bool dispatch_message(Message& message);
    // A message from a registered pipeline; false ends the thread.
    bool take_pipeline_message(Message& message);
    bool handle_stop_message();
    void handle_ps_fatal_message();

    // The tickle pass (Scheduler_tickle.cpp): answers the tickle; an outer
    // pass also counts, writes the statistics file every fifth time and
    // cleans up every sixtieth.
    void handle_tickle_message(TickleMessage& tickle, int32_t stop_at, bool inner);
    // An inner pass over the jobs queued ahead of stop_at (-1: all).
    void run_inner_tickle(int32_t stop_at);
    void write_stats_file();
    // What one pass may still start.
    struct PassLimits {
        int32_t starts_left = 0;
        bool device_link_allowed = true;
        bool rip_allowed = true;
        bool print_allowed = true;
    };
    // The walk over the queue, up to stop_at: moves idle jobs on, polls the
    // printers of printed jobs and starts pipelines within the limits.
    void walk_queue(JobList& list, int32_t stop_at);
    // The visit of a job the walk checked out: it goes back to the list, or
    // to the pipeline that started for it.
    void visit_job(JobList& list, JobCheckout job, PassLimits& limits);
    // A new job's next state: straight to printing for an HVF page file, to
    // the device-link slot when it needs a link, else held or ready for RIP.
    void choose_next_state(JobList& list, JobCheckout& job);
    // The pass's starts for the job's state, while the limits allow; a
    // pipeline that started has taken job.
    void start_within_limits(JobCheckout& job, PassLimits& limits, bool& changed, bool& started);

    // The printer plug-in's side of printed jobs (Scheduler_printers.cpp).
    // Polls the printer of a job it has been handed; true when the job was
    // checked in (it left the visit, job is empty).
    bool poll_printer(JobList& list, JobCheckout& job);

    // The input slot and printer check of a job ready for RIP or waiting for
    // a printer that can take its paper (Scheduler_slots.cpp).
    void check_printers_for_job(Job& job, bool& changed);
    JobState check_input_slot(Job& job);
    bool printer_can_take_job(Job& job, Printer& printer, bool exact);

    // Pipeline starts (Scheduler_starts.cpp): true when the pipeline runs
    // and is registered; the job then belongs to it and job is empty. On
    // false the spool start has checked the job in; the others leave it in
    // job, with its error state and message, for the caller to write back.
    bool start_spool_pipeline(JobCheckout job, InterfacePtr<IPoG> source);
    bool start_device_link_pipeline(JobCheckout& job);
    // A RIP pipeline for a job ready for RIP: the PostScript pipeline when
    // its input type goes through the interpreter.
    bool start_rip_pipeline(JobCheckout& job);
    // Whether the job's input type goes through the interpreter.
    static bool uses_ps_pipeline(const Job& job);
    // A print pipeline on a free printer; false, creating nothing, when none
    // is free. Sets changed when the job's message or error state changed.
    bool start_print_pipeline(JobCheckout& job, bool& changed);
    // The error line of job_id, and the job's message and error state while
    // job holds it (a pipeline that started keeps its own).
    void format_job_error(int32_t job_id, JobCheckout& job, const std::wstring& prefix,
                          const std::wstring& text, JobState state);

    // Commands and pipeline requests (Scheduler_commands.cpp).
    void handle_new_spooled_job_message(NewSpooledJobMessage& message);
    void handle_cancel_job_message(int32_t job_id);
    void handle_hold_job_message(int32_t job_id);
    // The job's pipeline holds or cancels it; without one, the printer does.
    void halt_job(int32_t job_id, bool hold);
    void stop_printing_job(int32_t job_id, bool hold);
    void handle_job_note_message(const JobNoteMessage& note, bool is_error);
    // The job's registered pipeline with a reference, or empty; in_spool
    // tells which map held it.
    InterfacePtr<IPipeLine> find_job_pipeline(int32_t job_id, bool* in_spool = nullptr);
    void dispatch_pipeline_request(Message& message, InterfacePtr<IPipeLine> pipeline);
    void handle_pipe_line_needs_rip(IPipeLine& pipeline);
    void handle_pipe_line_needs_printer(IPipeLine& pipeline);

    // Statistics (Scheduler_stats.cpp).
    void handle_get_scheduler_job_stats_message(GetSchedulerJobStatsMessage& request);
    void collect_job_stats(SchedulerJobStatsMessage& message);

    bool stopping_ = false;
    int32_t pending_done_ = 0;
    PipelineMap processing_pipelines_;
    PipelineMap spool_pipelines_;
    int32_t tickle_count_ = 0;
};

// The parts of the engine start-up uses in place of their stand-ins.
void install_engine_parts(CoreParts& parts);
