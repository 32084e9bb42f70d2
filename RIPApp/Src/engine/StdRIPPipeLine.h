#pragma once
// StdRIPPipeLine: the pipeline of one checked-out job after submission, and
// the base of every job pipeline (spool, RIP, print, device link). It owns
// the job from its start until the job leaves, turns every report of its
// stages into a change of the job record (written back to the job list),
// decides the state the job leaves with (next_state), and answers the
// Scheduler through IRIPPipeLine.
//
// The pipeline holds its job as the job list's handle (JobCheckout). The job
// leaves (check_in_job) when the Scheduler has the pipeline's DoneMessage, or
// at the latest in the destructor: it takes next_state (23 with no page begun
// becomes 1) and is checked back in. A start that fails, however it fails,
// gives the handle back to the starter instead: the job is the starter's
// again and nothing of the pipeline writes to it any more.
//
// next_state is chosen by the reports while the pipeline runs and for good by
// a halt (PipelineExitState); what a halt leaves the job with that depends on
// the job (its done state) is read when the job leaves (halt_state).
//
// The pipeline conducts; its collaborators each do one job: DocumentFeatures
// takes a document's PPD features into the job, JobColourLink chooses the
// colour link, PageFilePolicy whether pages are kept as files and what they
// say of the job, PipelineExitState the leaving state, DeferredPuts the puts
// held back under the lock. The raster and print chains are built in
// StdRIPPipeLine_chain.cpp and _print.cpp, the messages handled in
// _messages.cpp, failures and status reported in _reports.cpp.
//
// Threads and locks: the control messages are handled on the pipeline's
// thread under message_lock_; the IRIPPipeLine operations run on the
// Scheduler's thread under the same lock, but for cancel, hold and halt,
// which only stop the stages and record the choice. Warnings and errors
// posted to the pipeline are handled at once on the poster's thread, under
// message_lock_ too, since they change the job. The lock nests. While it is held nothing
// is put into another thread's queue: the requests to the Scheduler and the
// cancel for the first stage wait in deferred_puts_ until the outermost
// holder lets the lock go, so the pipeline never blocks on a full Scheduler
// queue while the Scheduler waits for the lock.

#include "engine/DeferredPuts.h"
#include "engine/IRIPPipeLine.h"
#include "engine/PipelineExitState.h"
#include "engine/StdPipeLine.h"
#include "foundation/CriticalSection.h"
#include "jobs/JobList.h"
#include "jobs/JobState.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

class DoneMessage;
class FrameBuffer;
class HVFWriter;
class JobSettings;
class ExceptionMessage;
class IPrinterTypeAccess;
class Job;
class JobBeginMessage;
class JobNoteMessage;
class Printer;
class RIPType;

class StdRIPPipeLine : public StdPipeLine, public IRIPPipeLine {
public:
    // The stage index of reports that come from no stage.
    static constexpr int32_t no_stage = 0x7FFFFFFF;

    StdRIPPipeLine();

    // Declared again so that the two faces share one unambiguous set;
    // HvObject supplies them.
    void* QueryInterface(const char* const& name) override = 0;
    void AddRef() override = 0;
    void Release() override = 0;

    // "IHvUnknown" and "IRIPPipeLine": the IRIPPipeLine face; "IRunnable" and
    // "IPipeLine": the pipeline.
    void* find_interface(const char* const& name);

    // Warnings and errors are handled at once on the caller's thread; any
    // other message goes to the control queue.
    void post_control(Message* message) override;

    // IRIPPipeLine, on the Scheduler's thread.
    bool start_printing(bool unused) override;
    bool finish_spooling(bool unused) override;
    int32_t get_job_id() override;
    void cancel() override { halt(false); }
    void hold() override { halt(true); }
    void get_status(SchedulerJobStatsEntry& entry) override;
    void halt(bool hold) override;

    // The Scheduler's entry after it gave the pipeline its id. The pipeline
    // takes job: on true it owns it from here on and job is empty; on false
    // (the failure reported) job holds it again, as it does when a failure
    // of the report itself leaves the start.
    virtual bool start_rip(JobCheckout& job, InterfacePtr<IMessageDest> output);

    // The job takes next_state and is checked back in; nothing once it has
    // left. The Scheduler calls it when it has the pipeline's DoneMessage.
    void check_in_job();

    // The state the job will leave with.
    JobState get_next_state();

protected:
    ~StdRIPPipeLine();

    bool handle_done_message(Message& message) override;
    void release_stage(int32_t index) override;
    void extend_failed_std(const std::exception& e) override;
    void extend_failed_osl(const osl_exception& e) override;
    void extend_failed_other() override;
    void run_failed_std(const std::exception& e) override;
    void run_failed_osl(const osl_exception& e) override;
    void run_failed_other() override;
    void start_failed_std(const std::exception& e) override;
    void start_failed_osl(const osl_exception& e) override;
    void start_failed_other() override;

    // Builds the first stages and starts the pipeline.
    virtual bool start_job(InterfacePtr<IMessageDest> output);
    virtual void build_filters() {}
    // Re-checks the input slot against the PPD's constraints for the page
    // size and the media, with a job warning when it changes. The caller
    // writes the job back.
    virtual void choose_input_slot(IPrinterTypeAccess* type);
    // A JobBeginMessage from the stage at index.
    virtual void update_job_settings(JobBeginMessage& message, int32_t index);
    // The stage at index is done; true ends the pipeline.
    virtual bool handle_stage_done(DoneMessage& message, int32_t index);
    virtual void job_finished(int32_t index);
    // The end of printing and of every failure.
    virtual void finish_printing();
    // Bytes the spool writer has written: 0 without one, -1 once it is gone.
    virtual int32_t get_spool_status() { return 0; }
    virtual void get_postscript_status(SchedulerJobStatsEntry& entry) {}
    // A failure report of a stage (or of the pipeline, sender = its id);
    // answers the hold flag for the halt that follows.
    virtual bool report_error(uint32_t sender_id, const std::wstring& stage_name,
                              const std::wstring& text);
    virtual void report_rip_error(uint32_t sender_id, const std::wstring& stage_name,
                                  const std::wstring& text);
    virtual void report_print_error(uint32_t sender_id, const std::wstring& stage_name,
                                    const std::wstring& text);
    virtual bool skips_link(bool separations) { return !separations; }

    // The raster stages after the source (StdRIPPipeLine_chain.cpp): chosen
    // by the job's settings and its printer type's features.
    // frame_buffer: the interpreter's whole-page frame area when the
    // pipeline took it, else null.
    void build_rip_chain(bool separations, bool frame_output,
                         std::shared_ptr<FrameBuffer> frame_buffer);
    // The colour link of the separation and frame paths; unused is not read.
    virtual void add_link_stage(int32_t unused, bool last);
    // The link's profiles, intent, colour target adjustment path and whether
    // it is an RGB conversion file; false: no link for this job.
    bool get_link_profiles(std::vector<std::wstring>& profiles, int32_t& option,
                           std::wstring& adjustment_path, bool& rgb);
    // The conversion file for the job's media and printer type; throws when
    // there is none.
    void check_conversion_file(std::wstring& name);
    // A separated document separated page by page through files.
    void build_separations_chain(const std::wstring& conversion_file);
    // True when the pages are written as HVF files; false when they go to the
    // printer as the RIP makes them.
    bool needs_raster_stage(bool direct);
    // The job's settings and texts stored with its pages.
    void describe_job_for_hvf(HVFWriter& writer, const JobSettings& settings);

    // Closing the RIP chain and the print stages (StdRIPPipeLine_print.cpp).
    // asks_printer: the writer's first page asks the Scheduler for a printer.
    void add_hvf_writer(bool asks_printer);
    void add_job_archive_writer();
    // The page writer when printing cannot start yet, else the chain's end.
    void finish_rip_chain();
    // The print stages for the chosen printer; media_position -1 is the
    // manual feed.
    void build_print_chain(int32_t media_position);

    // How the pipeline's job goes back to the job list.
    enum class WriteBack {
        publish,          // the list shows the copy; the pipeline keeps it
        publish_and_save, // the same, and the list file is saved
        check_in,         // the copy goes back for good and the pipeline lets go of it
    };
    // The one way the pipeline's job reaches the job list, so that a run's
    // changes reach it the same whichever way the run ends; nothing once the
    // job has left. Without the job list the system log says so (a job
    // checking in then only leaves). The list's errors are raised; a job
    // checking in has left all the same.
    void write_back(WriteBack how);
    // write_back while the pipeline keeps the job; with save, the list is
    // saved too.
    void update_job(bool save) {
        write_back(save ? WriteBack::publish_and_save : WriteBack::publish);
    }
    void handle_exception_message(ExceptionMessage& message, int32_t index);
    void rip_finished();
    // The job's message := text; finish_printing. The start that failed
    // gives the job back.
    void end_with_message(const std::wstring& text);
    // The print side's answer to the printer request.
    void start_final_processing();
    // The chosen printer's fields and the job's go to their lists: the
    // printer's item becomes a copy of printer, which stays checked out.
    void publish_printer(Printer& printer);
    // The pages begun by the print stage and its progress, for the status.
    void get_printer_status(int32_t& pages, double& progress);
    // Checks the printer back in with the job's printed pages added to its
    // counter; nothing without one.
    void give_printer_back();

    // The job the pipeline owns, or null; under message_lock_.
    Job* job() { return job_.get(); }
    // The pipeline takes job; a job it held already goes back to the list.
    void set_job(JobCheckout job) { job_ = std::move(job); }
    // Lets go of the job without checking it in; answers it.
    JobCheckout release_job();

    // Held by a start while it runs, under message_lock_: the pipeline takes
    // the starter's job, and unless the start succeeded the job goes back to
    // the starter's handle however the start is left.
    class StartHold {
    public:
        StartHold(StdRIPPipeLine& pipeline, JobCheckout& starter);
        ~StartHold();
        StartHold(const StartHold&) = delete;
        StartHold& operator=(const StartHold&) = delete;
        // The pipeline runs: it keeps the job.
        void started() { started_ = true; }

    private:
        StdRIPPipeLine& pipeline_;
        JobCheckout& starter_;
        bool started_ = false;
    };

    // A report's choice; a halt has chosen for good.
    void set_next_state(JobState state);
    // The state the job leaves with: the reports' choice, or the halt's;
    // under message_lock_, as it may read the job.
    JobState next_state();
    // Records a halt: hold or cancel, with next_state as it is now.
    void record_halt(bool hold);
    // What a halt leaves the job with, from the next_state it met and the job
    // as it is when it leaves (null once the pipeline has let go of it).
    virtual JobState halt_state(bool hold, JobState at_halt, const Job* job);

    // Puts message on destination once message_lock_ is let go.
    void put_later(InterfacePtr<IMessageDest> destination, Message* message);
    // The control loop may be waiting for a message after the last stage
    // ended while the pipeline was kept open: give it one, so it sees that
    // nothing keeps it any more.
    void wake_if_done();

    // Holds message_lock_; when the outermost holder leaves, the deferred
    // puts go out.
    class MessageLock {
    public:
        explicit MessageLock(StdRIPPipeLine& pipeline);
        ~MessageLock();
        MessageLock(const MessageLock&) = delete;
        MessageLock& operator=(const MessageLock&) = delete;

    private:
        StdRIPPipeLine& pipeline_;
        bool outermost_;
    };

    // The fields, in the order the pipeline keeps them.
    bool rip_requested_ = false;
    bool awaiting_printer_ = false;
    bool job_end_seen_ = false;
    bool printing_seen_ = false;
    bool raster_writer_added_ = false;
    bool direct_ = false;
    bool back_end_started_ = false;
    int32_t status_index_ = -1;
    int32_t source_index_ = -1;
    int32_t rip_start_index_ = -1;
    int32_t printer_request_index_ = -1;
    int32_t rip_end_index_ = -1;
    int32_t print_index_ = -1;
    int32_t frame_index_ = -1;
    // The pipeline's hold on the interpreter's frame area while the stage at
    // frame_index_ runs; the area is free once every holder let go.
    std::shared_ptr<FrameBuffer> frame_area_;
    RIPType* input_type_ = nullptr;
    // The checked-out printer the job prints on, owned until it goes back.
    Printer* printer_ = nullptr;
    std::wstring error_prefix_;
    CriticalSection message_lock_;
    CriticalSection warning_lock_;
    CriticalSection error_lock_;

private:
    // A message of the dispatch tables, under message_lock_.
    bool dispatch(Message& message, int32_t index);
    // A page begun by the stage at index: counted from the source, and the
    // printer asked for from the stage that asks.
    void count_new_page(int32_t index);
    // The printer's news that it prints (true) or that pages went to it.
    void take_printing_news(bool printer_prints);
    // A warning or an error for a job.
    void take_job_note(const JobNoteMessage& note, bool is_error);
    void cancel_manual_feed();
    // Both halt paths, under message_lock_.
    bool keeps_open() const { return rip_requested_ || awaiting_printer_; }
    // The failure reports: the log line, then the report of the exception
    // through handle_exception_message.
    void log_failure(const std::wstring& text);
    void report_failure(Message* failure);
    void start_failure(const std::wstring& text);
    // The job's failed-RIP state and the start-failure report.
    template <class Report>
    void start_rip_failed(Report report);

    PipelineExitState exit_state_;
    JobCheckout job_; // the checked-out copy, owned
    DeferredPuts deferred_puts_;
};
