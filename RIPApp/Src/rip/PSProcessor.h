#pragma once
// PSProcessor: the stage that renders one PostScript job through the
// interpreter plug-in. Behind the reader stage, which delivers the job as a
// JobBeginMessage, RawDataMessage blocks and a JobEndMessage, it builds the
// job's host objects (page device, output and colour set-up from the
// environment, PSJobHost; the control-scale and proof-mark page setups
// behind one proxy), starts the interpreter job, echoes the job's id and
// path, feeds the job's text through the DSC scanner while reading its
// comments (PSJobComments), ends the interpreter job and passes the job end
// on. The raster leaves through the output; the processor announces pages.
//
// Steps, for the failure handling: 0 until StartJob succeeded, 1 after it,
// 2 while the job echo executes, 3 while the job is scanned, 4 from the end
// of the scan through EndJob. A PSFatalError from the interpreter ends the
// job without calling the interpreter again and tells the Scheduler; any
// other failure after step 0 interrupts and ends the interpreter job first.
// An error the interpreter reports on its text output lets the job run to
// its end and then fails it.
//
// The interpreter is the job's only once the processor holds it (the
// interpreter lock, which a CID-font download may hold first); a stop while
// the processor waits for it ends the wait and the stage, and the held flag
// the pipeline reads stays clear, so the pipeline never interrupts the
// interpreter for a job that does not run in it.
//
// Created as HvObject<PSProcessor>; init once before the stage starts. The
// interpreter calls the progress interfaces on the stage's thread, from
// inside StartJob, Execute and EndJob. The processor-present flag is
// process-wide.

#include "core/contract/IHvBandProgress.h"
#include "core/contract/IHvFrameProgress.h"
#include "core/contract/IHvJobInfo.h"
#include "core/contract/IHvPostScriptRIP.h"
#include "foundation/HvObject.h"
#include "foundation/InterfacePtr.h"
#include "foundation/StdPoG.h"
#include "rip/DSCScanner.h"
#include "rip/IDSCParserData.h"
#include "rip/PSJobComments.h"
#include "rip/PSJobHost.h"

#include <atomic>
#include <memory>
#include <string>

class ControlScalePageSetup;
class JobEndMessage;
class ProofMarkPageSetup;
class ProxyPSPageSetup;

// Whether a PostScript processor exists now.
bool is_ps_processor_present();

// The two progress faces share their first operation's signature: each
// passes it on under its own name.
class PSBandProgressFace : public IHvBandProgress {
public:
    void SetPageDevice(IHvPSPageDevice* page_device) final { band_page_device(page_device); }
    virtual void band_page_device(IHvPSPageDevice* page_device) = 0;

protected:
    ~PSBandProgressFace() = default;
};

class PSFrameProgressFace : public IHvFrameProgress {
public:
    void SetPageDevice(IHvPSPageDevice* page_device) final { frame_page_device(page_device); }
    virtual void frame_page_device(IHvPSPageDevice* page_device) = 0;

protected:
    ~PSFrameProgressFace() = default;
};

class PSProcessor : public StdPoG,
                    public IDSCParserData,
                    public PSBandProgressFace,
                    public PSFrameProgressFace,
                    public IPSErrorHandler {
public:
    PSProcessor();

    // Declared again so that the faces share one set; HvObject supplies them.
    void* QueryInterface(const char* const& name) override = 0;
    void AddRef() override = 0;
    void Release() override = 0;
    // "IHvUnknown", "IPoG", "IRunnable": the stage; the two progress faces.
    void* find_interface(const char* const& name);

    // Takes a reference to each and resets the job's fields.
    void init(IHvPostScriptRIP* interpreter, IHvJobInfo* job);

    void process() override;
    void handle_message(Message* message) override;
    // Any thread: a wait for the interpreter gives up.
    void on_stop() override;
    // Set while this processor holds the interpreter; before the stage starts.
    void set_held_flag(std::shared_ptr<std::atomic<bool>> held) { held_flag_ = std::move(held); }

    // IDSCParserData, for the scanner.
    bool get_data(Block& block, int32_t& size) override;
    void on_line(const char* line, int32_t length) override;
    void on_dsc_comment(const std::string& keyword, const std::string& value) override;
    void on_bytes(const uint8_t* bytes, int32_t length) override;
    void on_eps_start(const char*, int32_t) override {}

    // The DSC comment handling of the job.
    void on_comment(const std::string& keyword, const std::string& value);
    // Hands the lines gathered so far to the interpreter.
    void execute_pending();

    // The band face: a page device report wanting a frame buffer.
    void band_page_device(IHvPSPageDevice* page_device) override;
    void BeginPage(int32_t, int32_t band_total) override;
    void Reserved1(int32_t) override {}
    void SetProgress(int32_t done) override;
    void Reserved2() override {}
    void Reserved3() override {}
    // The frame face: a buffer for separated pages that are recombined.
    void frame_page_device(IHvPSPageDevice* page_device) override;
    void BeginPage(int32_t) override;
    void EndPage() override;

    // IPSErrorHandler.
    void OnError(const std::string& text) override;
    void OnInterrupt() override {}

    // The job echo: PostScript that prints "%%[ id path ]%%" on the
    // interpreter's text output.
    static std::string job_echo(int32_t job_id, const std::string& path);
    // 3 held for preview or RIP only; 1 with an input slot or the best-media
    // preference; else 2.
    static int32_t job_mode(IHvJobInfo& job, bool use_best_media);

protected:
    ~PSProcessor() override;

private:
    // The page device report of either progress face.
    void report_page_device(IHvPSPageDevice* page_device, bool frame_output,
                            bool frame_buffer_wanted);
    // The page device the pipeline is told of: the interpreter's, marked as a
    // separated document when the job's comments queued plates.
    InterfacePtr<IHvPSPageDevice> reported_page_device(IHvPSPageDevice* page_device);
    void begin_page(int32_t total);
    void run_job(int32_t& step, InterfacePtr<IHvPSPageDevice>& page_device,
                 PSJobHost::Output& output);
    void release_job_objects();
    // After a failure of the job at step: the job's objects go, and an
    // interpreter already running the job is interrupted and ends it.
    void abandon_job(int32_t step, InterfacePtr<IHvPSPageDevice>& page_device,
                     PSJobHost::Output& output);
    void send_fatal_message();
    void report(Message* message);

    InterfacePtr<IHvPostScriptRIP> interpreter_;
    InterfacePtr<HvObject<ProxyPSPageSetup>> proxy_setup_;
    InterfacePtr<HvObject<ControlScalePageSetup>> control_scale_setup_;
    InterfacePtr<HvObject<ProofMarkPageSetup>> proof_mark_setup_;
    InterfacePtr<IHvPSColor> colour_;
    int32_t job_id_ = 0;
    DSCScanner scanner_;
    InterfacePtr<IHvJobInfo> job_;
    InterfacePtr<ISeparationsQueue> output_queue_;
    PSJobComments comments_;
    std::unique_ptr<JobEndMessage> job_end_;
    std::string error_text_;
    // Lines not yet given to the interpreter: a call per line would cost a
    // round trip each. Every comment and raw block sees what came before it
    // executed first.
    std::string pending_;
    bool attached_ = false;
    std::atomic<bool> stopping_{false};
    std::shared_ptr<std::atomic<bool>> held_flag_;
};
