#pragma once
// The PostScript interpreter object over Ghostscript: one for the server,
// answering both IHvPostScriptRIPType and IHvPostScriptRIP.
//
// Ghostscript runs in a worker process (GhostscriptWorker.cpp). Every host
// object is called on the thread that calls Initialize, StartJob, Execute
// and EndJob, from inside those calls, while the worker waits for the
// answer; only Interrupt may come from another thread, and it ends the
// worker, which is started afresh, with the start-up file, when the job
// ends. A worker that cannot be started again makes the next call throw
// PSFatalError.
//
// A job's input comes in pieces: EndInput ends one as at end of file (its
// last token runs, an error flushes only the rest of that piece), and the
// next Execute starts another in the same job. The interpreter's output goes
// to the job's own text output when StartJob was given one, else to the
// environment's.
//
// The object is also the sink it hands to the page setups: Execute called
// from inside AddPageMarks collects the page's marks instead of running
// them as job input.

#include "PluginKit.h"
#include "WorkerProcess.h"

#include "core/contract/HvPluginContract.h"
#include "foundation/InterfacePtr.h"

#include <atomic>
#include <exception>
#include <string>

namespace gs_rip {

// The worker's memory ceiling unless one is given: room for the largest
// page, bounded by the machine's memory.
uint64_t default_worker_memory_ceiling();

class GhostscriptRIP final : public plugin_kit::Counted<IHvPostScriptRIP, IHvPostScriptRIPType> {
public:
    // program_folder: the server's program folder (start-up file, the
    // interpreter's file system "psfs" with its fonts); worker: the worker
    // executable; memory_ceiling: the bytes the worker may take.
    GhostscriptRIP(std::string program_folder, std::string worker,
                   uint64_t memory_ceiling = default_worker_memory_ceiling());

    bool Initialize(int32_t version, IHvPSMemory* memory, IHvPSPrinterList* printers,
                    IHvPSTextOut* text_out, IHvPSCommand* command) override;
    IHvPSPageDevice* GetPageDevice() override;
    bool StartJob(IHvUnknown* page_device, int32_t mode, IHvUnknown* output, IHvUnknown* page_setup,
                  IHvPSColor* colour, IHvUnknown* reserved) override;
    bool Execute(const char* text, int32_t length) override;
    void EndInput() override;
    void Interrupt() override;
    bool EndJob() override;
    void Shutdown() override;

private:
    ~GhostscriptRIP();

    bool start_worker();
    // Sends one request and serves the worker until its answer; the
    // interpreter's result, or worker_gone.
    int exchange(gs_worker::Kind kind, std::string_view payload);
    void deliver_page(const std::string& payload);
    // The page is not delivered and the job fails with the reason.
    void refuse_page(const std::string& reason);
    void deliver_bands(unsigned char* raster, const gs_worker::PageNotice& page);
    void deliver_planes(unsigned char* raster, const gs_worker::PageNotice& page);
    std::string collect_marks();
    void write_text(std::string_view text);
    void write_log(std::string_view text);
    IHvPSTextOut* current_text_out() const { return job_text_out_ ? job_text_out_.get() : text_out_.get(); }
    void job_failed_fatally();
    void ask_raster_buffer(IHvPSPageDevice& page_device);
    void forget_job();

    static constexpr int worker_gone = -1000;

    std::string program_folder_;
    gs_worker::WorkerSetup setup_;
    gs_worker::WorkerProcess worker_;
    std::string startup_file_;
    bool fatal_ = false;

    InterfacePtr<IHvPSMemory> memory_;
    InterfacePtr<IHvPSPrinterList> printers_;
    InterfacePtr<IHvPSTextOut> text_out_;
    InterfacePtr<IHvPSCommand> command_;
    bool frame_memory_ = false; // the host's last answer to the raster request

    // The current job.
    std::atomic<bool> in_job_{false};
    bool input_lost_ = false; // the worker went: the rest of the job is dropped
    InterfacePtr<IHvPSPageDevice> page_device_;
    InterfacePtr<IHvPSImageOutput> output_;
    InterfacePtr<IHvPSPageSetup> page_setup_;
    InterfacePtr<IHvPSPrinterTypeInfo> type_info_;
    InterfacePtr<IHvPSColor> colour_;
    InterfacePtr<IHvPSTextOut> job_text_out_;
    bool frame_mode_ = false;
    bool convert_colour_ = false;
    bool grey_ = false;
    bool collecting_marks_ = false;
    std::string marks_;
    std::exception_ptr host_failure_;
};

} // namespace gs_rip
