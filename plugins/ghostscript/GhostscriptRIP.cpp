#include "GhostscriptRIP.h"

#include "InterpreterPageDevice.h"
#include "PageDeviceProgram.h"
#include "PluginKit.h"

#include "core/contract/PSFatalError.h"
#include "foundation/PostScriptString.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

namespace gs_rip {

using gs_worker::Kind;

namespace {

// The object's face I, asked by name as across any plug-in boundary.
template <class I>
InterfacePtr<I> face_of(IHvUnknown* object) {
    if (object == nullptr)
        return nullptr;
    return InterfacePtr<I>(static_cast<I*>(object->QueryInterface(I::interface_name)), false);
}

// How a worker that was not asked to leave ended, for the system log.
std::string how_it_ended(const std::optional<int>& status) {
    if (!status)
        return "its worker could not be found";
    if (WIFSIGNALED(*status)) {
        const char* name = ::strsignal(WTERMSIG(*status));
        return "its worker was ended by signal " + std::to_string(WTERMSIG(*status)) +
               (name != nullptr ? std::string(" (") + name + ")" : std::string());
    }
    return "its worker ended with exit code " +
           std::to_string(WIFEXITED(*status) ? WEXITSTATUS(*status) : -1);
}

} // namespace

uint64_t default_worker_memory_ceiling() {
    // The largest page's raster and room for the interpreter beside it, but
    // never more than half of the machine.
    constexpr uint64_t most = gs_worker::largest_page_bytes + (uint64_t(2) << 30);
    const long pages = ::sysconf(_SC_PHYS_PAGES), page = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || page <= 0)
        return most;
    return std::clamp(uint64_t(pages) * uint64_t(page) / 2, uint64_t(1) << 30, most);
}

GhostscriptRIP::GhostscriptRIP(std::string program_folder, std::string worker,
                               uint64_t memory_ceiling, IHvSysServices* services)
    : program_folder_(std::move(program_folder)), services_(services) {
    setup_.program = std::move(worker);
    setup_.memory_ceiling = memory_ceiling;
    setup_.job_memory = default_job_memory;
    // The interpreter's file system: jobs and the host's marks reach the
    // control scales by paths relative to it; fonts may be stored in it, a
    // downloaded CID font where the download dialog lists them.
    const std::string psfs = program_folder_ + "/psfs";
    setup_.folder = psfs;
    setup_.readable = {psfs + "/*", "CMYKControlScales/*", "CMYKColorControlScales/*",
                       "GrayscaleControlScales/*"};
    setup_.writable = {psfs + "/fonts/*", "fonts/*", psfs + "/resource/CIDFont/*",
                       "resource/CIDFont/*"};
    setup_.display_format = display_format(RasterLayout{});
}

GhostscriptRIP::~GhostscriptRIP() = default;

bool GhostscriptRIP::Initialize(int32_t, IHvPSMemory* memory, IHvPSPrinterList* printers,
                                IHvPSTextOut* text_out, IHvPSCommand* command) {
    memory_ = memory;
    printers_ = printers;
    text_out_ = text_out;
    command_ = command;
    startup_file_.clear();
    if (command_) {
        char* result = nullptr;
        if (command_->Execute("Tz_Startup", &result, 0) && result != nullptr) {
            startup_file_ = result;
            if (!startup_file_.empty() && startup_file_.front() != '/')
                startup_file_ = program_folder_ + "/" + startup_file_;
        }
        if (result != nullptr)
            command_->FreeResult(result);
        // A shop whose jobs need more memory says so in the host's settings.
        result = nullptr;
        if (command_->Execute("Tz_JobMemory", &result, 0) && result != nullptr) {
            const uint64_t bytes = std::strtoull(result, nullptr, 10);
            if (bytes > 0)
                setup_.job_memory = bytes;
        }
        if (result != nullptr)
            command_->FreeResult(result);
        // Ghostscript takes RGB data as sRGB, its default RGB profile: the one
        // RGB space the host may offer jobs.
        result = nullptr;
        command_->Execute("TzDefineRGBSpace sRGB sRGB", &result, 0);
        if (result != nullptr)
            command_->FreeResult(result);
    }
    if (!startup_file_.empty())
        setup_.readable.push_back(startup_file_);
    InterfacePtr<IHvPSPageDevice> defaults(GetPageDevice(), false);
    ask_raster_buffer(*defaults.get());
    // The worker starts with the layout a job of the defaults takes, so that
    // the first job does not wait for it to start again.
    setup_.display_format = display_format(raster_layout(*defaults.get()));
    return start_worker();
}

bool GhostscriptRIP::start_worker() {
    if (!worker_.start(setup_))
        return false;
    if (startup_file_.empty())
        return true;
    return exchange(Kind::run, "(" + escape_postscript_string(startup_file_) + ") run\n") >= 0;
}

IHvPSPageDevice* GhostscriptRIP::GetPageDevice() {
    return new InterpreterPageDevice();
}

bool GhostscriptRIP::StartJob(IHvUnknown* page_device, int32_t, IHvUnknown* output,
                              IHvUnknown* page_setup, IHvPSColor* colour, IHvUnknown* text_out) {
    if (fatal_)
        throw PSFatalError("The PostScript interpreter could not be restarted.");
    if (in_job_)
        EndJob();
    replace_ended_worker();
    page_device_ = face_of<IHvPSPageDevice>(page_device);
    output_ = face_of<IHvPSImageOutput>(output);
    page_setup_ = face_of<IHvPSPageSetup>(page_setup);
    colour_ = colour;
    job_text_out_ = face_of<IHvPSTextOut>(text_out);
    if (!page_device_) {
        forget_job();
        return false;
    }
    // The host chose its output from the same two facts.
    frame_mode_ = frame_memory_ && page_device_->GetAntiAliasingLevel() == 0;
    // The host's frame area, which its separations stage assembles plates
    // in, was sized for the last job: it is sized for this one now, before
    // the pipeline takes it at the first page (no other job's stage holds it
    // while a job starts), and the next job's output is chosen by it.
    ask_raster_buffer(*page_device_.get());
    const RasterLayout layout = raster_layout(*page_device_.get());
    grey_ = layout.grey;
    separations_ = false;
    const std::optional<std::string> prologue = job_prologue(*page_device_.get(), layout);
    if (!prologue) {
        forget_job();
        return false;
    }
    if (display_format(layout) != setup_.display_format) {
        setup_.display_format = display_format(layout);
        if (!start_worker()) {
            fatal_ = true;
            forget_job();
            throw PSFatalError("The PostScript interpreter could not be restarted.");
        }
    }
    convert_colour_ = colour_ && !grey_ && colour_->SetUp(page_device_.get());
    if (printers_) {
        const char* device = page_device_->GetDeviceName();
        for (int32_t i = 0, n = printers_->GetPrinterTypeCount(); i < n && !type_info_; ++i) {
            InterfacePtr<IHvPSPrinterTypeInfo> type = printers_->GetPrinterType(i);
            if (type && device != nullptr && std::strcmp(type->GetDeviceName(), device) == 0)
                type_info_ = type;
        }
    }
    if (page_setup_)
        page_setup_->AddPageMarks(page_device_.get(), type_info_.get(), 0, true, true,
                                  static_cast<IHvPostScriptRIP*>(this));
    in_job_ = true;
    input_lost_ = false;
    share_processor_for_bands();
    prologue_ = *prologue;
    const int code = exchange(Kind::begin_job, *prologue);
    if (code == worker_gone) {
        input_lost_ = true;
        return true;
    }
    // A pre-separated job's plates are pages of their own already.
    if (code >= 0 && !grey_ && !page_device_->IsPreSeparated()) {
        keeping_ = true;
        if (exchange(Kind::replayable, {}) == worker_gone)
            input_lost_ = true;
    }
    return code >= 0;
}

bool GhostscriptRIP::Execute(const char* text, int32_t length) {
    if (length < 0 || (text == nullptr && length > 0))
        return false;
    const std::string_view input(text == nullptr ? "" : text, size_t(length));
    if (collecting_marks_) {
        marks_.append(input);
        return true;
    }
    if (fatal_)
        throw PSFatalError("The PostScript interpreter could not be restarted.");
    // Input without a job, such as the host's queries, is a job of its own
    // until EndJob.
    if (!in_job_) {
        replace_ended_worker();
        forget_job();
        in_job_ = true;
        input_lost_ = false;
        share_processor_for_bands();
        if (exchange(Kind::begin_job, bare_job_prologue()) == worker_gone)
            input_lost_ = true;
    }
    if (input_lost_)
        return true;
    keep_input(Kind::job_data, input);
    const int code = request(Kind::job_data, input);
    if (code == worker_gone)
        input_lost_ = true;
    if (host_failure_)
        std::rethrow_exception(std::exchange(host_failure_, nullptr));
    return true;
}

void GhostscriptRIP::EndInput() {
    if (collecting_marks_ || !in_job_ || input_lost_)
        return;
    // A failure of the host's objects while the piece ends is reported by the
    // next Execute or EndJob.
    keep_input(Kind::end_input, {});
    if (request(Kind::end_input) == worker_gone)
        input_lost_ = true;
}

void GhostscriptRIP::Interrupt() {
    if (in_job_)
        worker_.halt();
}

bool GhostscriptRIP::EndJob() {
    deliver_pending_page();
    if (in_job_ && !input_lost_ && request(Kind::end_job) == worker_gone)
        input_lost_ = true;
    const bool restart = input_lost_ || !worker_.running();
    // The frame area stays as this job's StartJob asked for it: a stage of
    // the job's pipeline may still be assembling plates in it.
    forget_job();
    if (restart && !start_worker()) {
        fatal_ = true;
        throw PSFatalError("The PostScript interpreter could not be restarted.");
    }
    if (host_failure_)
        std::rethrow_exception(std::exchange(host_failure_, nullptr));
    return true;
}

void GhostscriptRIP::Shutdown() {
    forget_job();
    page_copy_.release();
    worker_.stop();
    memory_ = nullptr;
    printers_ = nullptr;
    text_out_ = nullptr;
    command_ = nullptr;
}

void GhostscriptRIP::share_processor_for_bands() {
    // A page in bands is read where it was drawn, still in one processor's
    // caches; a frame page is copied out and converted while the worker
    // draws on, which takes two.
    if (!frame_mode_)
        worker_.begin_turns();
}

void GhostscriptRIP::forget_job() {
    in_job_ = false;
    worker_.end_turns();
    page_device_ = nullptr;
    output_ = nullptr;
    page_setup_ = nullptr;
    type_info_ = nullptr;
    colour_ = nullptr;
    job_text_out_ = nullptr;
    convert_colour_ = false;
    stop_keeping();
    prologue_.clear();
    separations_wanted_ = false;
    declared_spots_ = DeclaredSpotColours();
    spots_told_ = false;
    replaying_ = false;
    text_given_ = log_given_ = text_to_skip_ = log_to_skip_ = 0;
    marks_given_.clear();
    marks_replayed_ = 0;
    pending_page_.reset();
}

void GhostscriptRIP::ask_raster_buffer(IHvPSPageDevice& page_device) {
    frame_bytes_ = 0;
    if (!memory_)
        return;
    const double width = std::ceil(page_device.GetPageWidth() / 72 * page_device.GetResolutionX());
    const double height =
        std::ceil(page_device.GetPageHeight() / 72 * page_device.GetResolutionY());
    // The rows as the display device lays them out, 16 bytes aligned: the
    // host copies whole rows of a plate into its frame buffer.
    const double row_bytes = std::ceil(width / 16) * 16;
    const double line_bytes = row_bytes * (raster_layout(page_device).grey ? 1 : 4);
    const double frame_bytes = line_bytes * height;
    if (!(line_bytes > 0 && line_bytes < 1e9 && frame_bytes > 0 && frame_bytes < 4e9))
        return;
    frame_memory_ =
        memory_->AllocateRasterBuffer(int32_t(line_bytes), band_lines, uint32_t(frame_bytes));
    frame_bytes_ = size_t(frame_bytes);
}

void GhostscriptRIP::worker_went() {
    worker_.stop();
    if (worker_.halted()) {
        pending_page_.reset(); // the job is being stopped
        write_text("%%[ Error: interrupt; OffendingCommand: interrupt ]%%\n");
        return;
    }
    // Not "Fatal": the next job gets a new worker, and the server goes on.
    write_text("%%[ Error: The PostScript interpreter stopped unexpectedly ]%%\n");
    log_system(
        "The PostScript interpreter stopped unexpectedly: " + how_it_ended(worker_.exit_status()) +
        ". The job fails; a new worker takes the next job.");
}

void GhostscriptRIP::replace_ended_worker() {
    if (!worker_.ended())
        return;
    log_system("The PostScript interpreter stopped unexpectedly between jobs: " +
               how_it_ended(worker_.exit_status()) + ". A new worker is started.");
    if (!start_worker()) {
        fatal_ = true;
        forget_job();
        throw PSFatalError("The PostScript interpreter could not be restarted.");
    }
}

void GhostscriptRIP::log_system(const std::string& text) {
    if (services_)
        services_->LogMessage(plugin_kit::from_utf8(text).c_str());
}

int GhostscriptRIP::exchange(Kind kind, std::string_view payload) {
    if (!worker_.send(kind, payload)) {
        worker_went();
        return worker_gone;
    }
    // The last page goes to the host while the worker draws the next one:
    // with the first piece of the job that is more than the comments and
    // page set-up between two pages.
    if (kind != Kind::job_data || payload.size() >= page_body_bytes)
        deliver_pending_page();
    // The memory pages are copied into is made ready while the worker sets
    // the job's page up, rather than by the first page.
    if (kind == Kind::begin_job) {
        pages_drawn_ = 0;
        if (frame_mode_)
            page_copy_.reserve(frame_bytes_);
    }
    for (;;) {
        // A worker that draws on after a page was given back (the piece
        // held more than that page, or a PDF file all its pages) would
        // wait for the host at its next page: the page goes now. One that
        // speaks at once has come to the end of its input, and the page
        // waits for the next piece, to go while the worker draws it.
        if (pending_page_ && worker_.silent_for(worker_drawing_on))
            deliver_pending_page();
        std::optional<gs_worker::Message> message = worker_.receive();
        if (!message && separations_wanted_) {
            // The worker left to be started again drawing separations.
            worker_.stop();
            return worker_gone;
        }
        if (!message) {
            worker_went();
            return worker_gone;
        }
        switch (message->kind) {
        case Kind::text:
            write_text(message->payload);
            break;
        case Kind::log:
            write_log(message->payload);
            break;
        case Kind::page:
            deliver_page(message->payload);
            give_page_back();
            break;
        case Kind::marks_wanted:
            answer_marks_request();
            break;
        case Kind::colourants:
            take_colourants(message->payload);
            break;
        case Kind::separations_wanted:
            separations_wanted_ = keeping_;
            break;
        case Kind::done: {
            const int code = gs_worker::decode_int(message->payload);
            // Quit or a fatal error: the worker has left.
            if (code <= -100) {
                worker_.stop();
                return worker_gone;
            }
            return code;
        }
        default:
            break;
        }
    }
}

namespace {

// What is left of text once the part the host already has is passed over.
std::string_view past_given(std::string_view text, size_t& to_skip) {
    const size_t skipped = std::min(to_skip, text.size());
    to_skip -= skipped;
    return text.substr(skipped);
}

} // namespace

void GhostscriptRIP::write_text(std::string_view text) {
    text = past_given(text, text_to_skip_);
    text_given_ += text.size();
    if (IHvPSTextOut* out = current_text_out(); out != nullptr && !text.empty())
        out->WriteText(text.data(), int32_t(text.size()));
}

void GhostscriptRIP::write_log(std::string_view text) {
    text = past_given(text, log_to_skip_);
    log_given_ += text.size();
    if (IHvPSTextOut* out = current_text_out(); out != nullptr && !text.empty())
        out->WriteLog(text.data(), int32_t(text.size()));
}

} // namespace gs_rip
