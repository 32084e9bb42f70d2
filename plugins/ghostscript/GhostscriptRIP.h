#pragma once
// The PostScript interpreter object over Ghostscript: one for the server,
// answering both IHvPostScriptRIPType and IHvPostScriptRIP.
//
// Ghostscript runs in a worker process (GhostscriptWorker.cpp). Every host
// object is called on the thread that calls Initialize, StartJob, Execute
// and EndJob, from inside those calls, while the worker waits for the
// answer; only Interrupt may come from another thread, and it ends the
// worker, which is started afresh, with the start-up file, when the job
// ends. A worker that stops by itself (it crashed, or was killed) fails its
// job with "The PostScript interpreter stopped unexpectedly", says in the
// system log how it ended, and is started afresh in the same way; one that
// went between jobs is replaced before the next job. A worker that cannot
// be started again makes the next call throw PSFatalError.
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
//
// A CMYK job is drawn as composite pages unless its first page uses spot
// colours or asks for separations, or its comments declare spot colours
// before its first page (DeclaredSpotColours.h), so that a spot first used
// on a later page is a plate too: the job's input is kept until its first
// page is delivered (up to kept_input_limit), and when the worker reports
// such a page it is started again drawing separations and given the job
// anew. What the host already received of the first run (text, log, the
// first page's marks) is not given to it twice. A job drawn as separations
// delivers every page as colour model 2: its colourants named by the page's
// page device, a plate each, process colours first.
//
// The object is written in four files: the job protocol and the worker
// conversation (GhostscriptRIP.cpp), the page paths (_pages), the
// separations redraw (_separations) and the page marks (_marks).

#include "DeclaredSpotColours.h"
#include "PageMemory.h"
#include "PluginKit.h"
#include "WorkerProcess.h"

#include "core/contract/HvPluginContract.h"
#include "core/contract/IHvSysServices.h"
#include "foundation/InterfacePtr.h"

#include <atomic>
#include <chrono>
#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace gs_rip {

// The worker's memory ceiling unless one is given: room for the largest
// page, bounded by the machine's memory.
uint64_t default_worker_memory_ceiling();
// What the interpreter may hold for one job besides its page's raster,
// unless the host's "Tz_JobMemory" says otherwise: enough for the jobs of a
// print shop, and little enough that a job asking for memory without end
// fails within seconds.
inline constexpr uint64_t default_job_memory = uint64_t(1) << 30;

class GhostscriptRIP final : public plugin_kit::Counted<IHvPostScriptRIP, IHvPostScriptRIPType> {
public:
    // program_folder: the server's program folder (start-up file, the
    // interpreter's file system "psfs" with its fonts); worker: the worker
    // executable; memory_ceiling: the bytes the worker may take; services:
    // the host's, for the system log (a reference is held), or null.
    GhostscriptRIP(std::string program_folder, std::string worker,
                   uint64_t memory_ceiling = default_worker_memory_ceiling(),
                   IHvSysServices* services = nullptr);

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

    // The job protocol and the worker conversation (GhostscriptRIP.cpp).
    bool start_worker();
    // The worker went in the middle of a request: halted, or stopped by
    // itself; the job is told which.
    void worker_went();
    // A worker that went while no job ran is replaced.
    void replace_ended_worker();
    void log_system(const std::string& text);
    // Sends one request and serves the worker until its answer; the
    // interpreter's result, or worker_gone.
    int exchange(gs_worker::Kind kind, std::string_view payload);
    void write_text(std::string_view text);
    void write_log(std::string_view text);
    IHvPSTextOut* current_text_out() const {
        return job_text_out_ ? job_text_out_.get() : text_out_.get();
    }
    void ask_raster_buffer(IHvPSPageDevice& page_device);
    void share_processor_for_bands();
    void forget_job();

    // The page paths (GhostscriptRIP_pages.cpp).
    void deliver_page(const std::string& payload);
    // Lets the worker draw on; once a page.
    void give_page_back();
    // Whether the job's page range holds the page, counted from 1 as drawn.
    bool in_page_range(int32_t page);
    // The page is not delivered and the job fails with the reason.
    void refuse_page(const std::string& reason);
    // The last frame-mode page, delivered once the next request is sent.
    void deliver_pending_page();
    // The page copied out of the worker's raster, a CMYK one laid out in
    // planes (page then tells how); false when there is no memory for it.
    bool copy_page(const unsigned char* raster, gs_worker::PageNotice& page);
    void deliver_composite(unsigned char* raster, const gs_worker::PageNotice& page);
    void deliver_bands(unsigned char* raster, const gs_worker::PageNotice& page);
    void deliver_planes(unsigned char* raster, const gs_worker::PageNotice& page);
    void deliver_plates(unsigned char* raster, const gs_worker::PageNotice& page);

    // The separations redraw (GhostscriptRIP_separations.cpp).
    // exchange, and the job drawn again as separations when its worker asks.
    int request(gs_worker::Kind kind, std::string_view payload = {});
    int draw_again_as_separations(gs_worker::Kind kind);
    void keep_input(gs_worker::Kind kind, std::string_view payload);
    void stop_keeping();
    // The worker names the next plate page's colourants, each ended by a 0.
    void take_colourants(const std::string& payload);

    // The page marks (GhostscriptRIP_marks.cpp).
    // The worker asks for the next page's marks.
    void answer_marks_request();
    std::string collect_marks();

    static constexpr int worker_gone = -1000;
    static constexpr size_t kept_input_limit = size_t(64) << 20;
    static constexpr size_t page_body_bytes = 4096;
    // How long a worker that gave no word after a page was given back has
    // been drawing: far longer than it takes to end a piece and say so.
    static constexpr std::chrono::milliseconds worker_drawing_on{1};
    // Lines handed to the band output at a time.
    static constexpr int32_t band_lines = 256;

    std::string program_folder_;
    InterfacePtr<IHvSysServices> services_;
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
    std::exception_ptr host_failure_;

    // The separations redraw: the job is drawn as separations; the names of
    // the next page's colourants.
    bool separations_ = false;
    std::vector<std::string> colourants_;
    // The first run of a job that may yet be drawn as separations.
    std::string prologue_;
    bool keeping_ = false;
    std::vector<std::pair<gs_worker::Kind, std::string>> kept_input_;
    size_t kept_bytes_ = 0;
    bool separations_wanted_ = false;
    // The job's comments declare spot colours; the worker is told once.
    DeclaredSpotColours declared_spots_;
    bool spots_told_ = false;
    size_t text_given_ = 0, log_given_ = 0;     // to the host in this job
    size_t text_to_skip_ = 0, log_to_skip_ = 0; // while drawn again
    bool replaying_ = false;

    // The page marks: collected while collecting_marks_, and those given in
    // the first run, given again while it is drawn again.
    bool collecting_marks_ = false;
    std::string marks_;
    std::vector<std::string> marks_given_;
    size_t marks_replayed_ = 0;

    // The page paths. A frame-mode page, copied out of the worker's raster,
    // and its notice until it is delivered. The memory is kept from job to
    // job, as jobs mostly have pages of one size.
    PageMemory page_copy_;
    // The size of a whole page of the job's page device.
    size_t frame_bytes_ = 0;
    std::optional<gs_worker::PageNotice> pending_page_;
    bool page_given_back_ = false;
    // The pages the worker drew in this run of the job.
    int32_t pages_drawn_ = 0;
};

} // namespace gs_rip
