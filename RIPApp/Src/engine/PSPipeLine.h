#pragma once
// PSPipeLine: the RIP pipeline of every job whose input type goes through the
// PostScript interpreter, and the base of SpoolPipeLine. It answers the same
// interface names as every job pipeline ("IHvUnknown" and "IRIPPipeLine" with
// the IRIPPipeLine face, "IPipeLine" and "IRunnable" with the pipeline).
//
// It starts in two steps. start_job builds and starts only the job's source
// stage and the PostScript processor behind it, which runs the interpreter
// over the job. Once the interpreter has set up its page device, the
// processor reports it (PostScriptPageDeviceMessage); the pipeline then takes
// what the PostScript asked for into the job's settings, checks the input
// slot, and builds and starts the rest of the chain behind the processor:
// the raster back end, then the page writer or the request for a printer.
// Only the first report builds a back end; a later one is logged and
// ignored. A job in a state that cannot take a back end fails with
// "Error starting backend RIP processing : job ".
//
// Stage indices: the source is 0; the processor's (1) is source_index_,
// rip_start_index_, printer_request_index_ and, until a page writer takes
// it, rip_end_index_; it is frame_index_ as well while the interpreter's
// frame area is taken for the job (PSFrameArea.h).
//
// Threads: the back end is built on the pipeline's thread under
// message_lock_; halt runs on the Scheduler's thread and, while the
// processor holds the interpreter, interrupts it before it stops the stages.
//
// Created as HvObject<PSPipeLine> (or of a class derived from it) by the
// Scheduler, which owns it through its pipeline register.

#include "engine/StdRIPPipeLine.h"

#include <atomic>
#include <memory>

class IHvJobInfo;
class PostScriptPageDeviceMessage;

class PSPipeLine : public StdRIPPipeLine {
public:
    PSPipeLine() = default;

    // Interrupts the interpreter while this job's processor holds it, so that
    // a processor waiting inside it comes back to be stopped; then the halt
    // of every job pipeline.
    void halt(bool hold) override;

protected:
    ~PSPipeLine() = default;

    // The source stage, the processor, and the start.
    bool start_job(InterfacePtr<IMessageDest> output) override;
    // A page device report from a stage builds the back end; every other
    // message is handled as in every job pipeline.
    bool handle_done_message(Message& message) override;
    // A processor that fed the interpreter nothing is logged as it goes.
    void release_stage(int32_t index) override;
    // The anti-alias filter for the job's level: 2 low, 3 high.
    void build_filters() override;
    // The interpreter's page device chooses the input slot later, so none is
    // checked when the RIP starts.
    void choose_input_slot(IPrinterTypeAccess* type) override;
    // The processor's pages and progress into the entry's PostScript fields.
    void get_postscript_status(SchedulerJobStatsEntry& entry) override;

    // The stage that runs the interpreter over the job: a PSProcessor with
    // the interpreter made at start-up, which sets processor_held() while it
    // holds the interpreter.
    virtual InterfacePtr<IPoG> make_processor(InterfacePtr<IHvJobInfo> info);
    const std::shared_ptr<std::atomic<bool>>& processor_held() const { return processor_held_; }
    // The stages behind the processor (raster chain, then the page writer or
    // the printer request), not started; a failure may leave some added.
    virtual void add_back_end_stages(bool separations, bool frame_output,
                                     std::shared_ptr<FrameBuffer> buffer);

    // Under message_lock_.
    void create_postscript_back_end(PostScriptPageDeviceMessage& message, int32_t index);
    // Adds and starts the back end; on a failure no stage of it stays and
    // the exception goes on.
    void build_back_end(bool separations, bool complete, bool frame_output,
                        std::shared_ptr<FrameBuffer> buffer);

private:
    // The job's page scale, turn and clip as its input type allows them.
    void take_page_geometry();
    // The page device's settings, the slot check and the back end; throws.
    void take_page_device(PostScriptPageDeviceMessage& message);

    // Set while this job's processor holds the interpreter (not while it
    // waits for it behind a CID-font download); read by halt on the
    // Scheduler's thread.
    std::shared_ptr<std::atomic<bool>> processor_held_ = std::make_shared<std::atomic<bool>>(false);
};
