// A PostScript interpreter for the tests: one "PostScriptRIPType"
// registration whose object renders what comment lines of the job tell it
// instead of PostScript, through the host objects as a real interpreter
// does: it asks the host memory for its raster buffer, renders into it,
// reports each page to the image output (band or frame) the host made, and
// writes its errors on the host's text output.
//
// The dialect. Comments that begin with "%scripted " set what the pages
// after them look like; each word "showpage" outside comments and string
// literals renders one page. Pages are counted from 1 through the job;
// everything else in the job is read and ignored.
//
//   %scripted size <width> <height>   pixels of the next pages (8 by 4 at first)
//   %scripted model cmyk | grey       composite pages (colour model 0 or 1; cmyk at first)
//   %scripted separations <name>...   pages of named colourants (colour model 2),
//                                     one plate per name, named by the page device
//                                     the interpreter hands the output
//   %scripted pages <n>               renders n pages now
//   %scripted fatal <k> <text>        page k is not rendered: the job's PostScript error;
//                                     "%%[ Error: <text>; OffendingCommand: showpage ]%%"
//                                     and the flushing line are written and the rest of
//                                     the job is ignored
//   %scripted crash <k>               page k throws PSFatalError: the interpreter is gone
//                                     and every later call throws it again
//   %scripted slow <k>                page k, once begun and its first band (or, in frame
//                                     mode, nothing) delivered, waits for Interrupt, at
//                                     most 30 s, then goes on
//
// Rendering. A job renders whole frames when the host memory's last answer
// to the raster-buffer request was "frame" and the page device's
// anti-aliasing level is 0 (the host chooses its output from the same two
// facts), else bands of 2 lines. Bands are interleaved (4 bytes a pixel for
// cmyk, 1 otherwise), lines 16-byte aligned; frames are planar, in the
// frame area after the band area. Every sample of page p, channel c (the
// plate's number for separations), line y is (16 p + 4 c + y) mod 256.
// Separations: with the page device's recombine flag, the plates go to one
// BeginPage, one after another; without it each plate is a page of its own.
// The raster buffer is asked for at Initialize and again after each job,
// for that job's last page; a frame larger than the last request asks anew.
//
// Interrupt, from any thread, ends a slow page's wait at once; the page is
// left unfinished. Whenever an interrupt is seen during a job the
// interpreter writes "%%[ Error: interrupt; OffendingCommand: interrupt ]%%"
// and ignores the rest of the job. EndJob ends any job; Execute outside a
// job (the host's queries) renders nothing.

#include "ScriptedPageDevice.h"

#include "core/contract/PSFatalError.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace test_plugin;
using scripted_rip::ScriptedPageDevice;

constexpr int32_t interpreter_type = 1;
constexpr int32_t band_lines = 2;
constexpr int32_t line_alignment = 16;
constexpr auto slow_page_limit = std::chrono::seconds(30);

enum ColourModel : int32_t { cmyk = 0, grey = 1, separations = 2 };
enum Arrangement : int32_t { planar = 0, interleaved = 1 };

template <class I>
I* face_of(IHvUnknown* object) {
    return object != nullptr ? static_cast<I*>(object->QueryInterface(I::interface_name_text))
                             : nullptr;
}

template <class I>
void release(I*& object) {
    if (object != nullptr)
        object->Release();
    object = nullptr;
}

template <class I>
void hold(I*& slot, I* object) {
    if (object != nullptr)
        object->AddRef();
    release(slot);
    slot = object;
}

uint8_t sample(int32_t page, int32_t channel, int32_t line) {
    return uint8_t((16 * page + 4 * channel + line) % 256);
}

// What the job's script says the next pages are.
struct Script {
    int32_t width = 8;
    int32_t height = 4;
    int32_t model = cmyk;
    std::vector<std::string> plates;
    int32_t fatal_page = 0;
    std::string fatal_text;
    int32_t crash_page = 0;
    int32_t slow_page = 0;
};

class ScriptedInterpreter final : public Object<IHvPostScriptRIP> {
public:
    bool Initialize(int32_t, IHvPSMemory* memory, IHvPSPrinterList*, IHvPSTextOut* text_out,
                    IHvPSCommand*) override {
        hold(memory_, memory);
        hold(text_out_, text_out);
        ask_raster_buffer(Script{});
        return true;
    }

    IHvPSPageDevice* GetPageDevice() override { return new ScriptedPageDevice(nullptr, {}); }

    // The one order of the contract: page device, job mode, image output,
    // page setup, colour set-up, text output.
    bool StartJob(IHvUnknown* page_device, int32_t, IHvUnknown* output, IHvUnknown*,
                  IHvPSColor* colour, IHvUnknown*) override {
        check_alive();
        forget_job();
        page_device_ = face_of<IHvPSPageDevice>(page_device);
        output_ = face_of<IHvPSImageOutput>(output);
        if (page_device_ == nullptr)
            return false;
        hold(colour_, colour);
        frame_mode_ = frame_memory_ && page_device_->GetAntiAliasingLevel() == 0;
        convert_colour_ = colour_ != nullptr && colour_->SetUp(page_device_);
        in_job_ = true;
        return true;
    }

    bool Execute(const char* text, int32_t length) override {
        check_alive();
        if (length < 0 || (text == nullptr && length > 0))
            return false;
        pending_.append(text == nullptr ? "" : text, size_t(length));
        size_t end;
        while ((end = pending_.find_first_of("\r\n")) != std::string::npos) {
            const std::string line = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            run_line(line);
        }
        return true;
    }

    void EndInput() override {}

    void Interrupt() override {
        if (!in_job_)
            return;
        std::lock_guard lock(interrupt_lock_);
        interrupted_ = true;
        interrupt_arrived_.notify_all();
    }

    bool EndJob() override {
        check_alive();
        if (!pending_.empty())
            run_line(std::exchange(pending_, {}));
        if (in_job_)
            ask_raster_buffer(script_);
        forget_job();
        return true;
    }

    void Shutdown() override {
        forget_job();
        release(memory_);
        release(text_out_);
    }

private:
    ~ScriptedInterpreter() override { Shutdown(); }

    void check_alive() {
        if (crashed_)
            throw PSFatalError("The scripted interpreter has crashed.");
    }

    void forget_job() {
        in_job_ = false;
        {
            std::lock_guard lock(interrupt_lock_);
            interrupted_ = false;
        }
        flushing_ = false;
        page_ = 0;
        script_ = Script{};
        pending_.clear();
        release(page_device_);
        release(output_);
        release(colour_);
        convert_colour_ = false;
    }

    void write_text(const std::string& text) {
        if (text_out_ != nullptr)
            text_out_->WriteText(text.c_str(), int32_t(text.size()));
    }

    // Seen once per job: the rest of the job is then ignored.
    bool interrupt_seen() {
        bool seen;
        {
            std::lock_guard lock(interrupt_lock_);
            seen = std::exchange(interrupted_, false);
        }
        if (seen && in_job_) {
            write_text("%%[ Error: interrupt; OffendingCommand: interrupt ]%%\n");
            flushing_ = true;
        }
        return seen;
    }

    // The code of a line is what comes before its comment (a "%" outside
    // string literals); its "showpage" words render pages.
    void run_line(const std::string& line) {
        if (in_job_ && interrupt_seen())
            return;
        size_t comment = 0;
        for (int depth = 0; comment < line.size(); ++comment) {
            const char c = line[comment];
            if (c == '\\' && depth > 0)
                ++comment;
            else if (c == '(')
                ++depth;
            else if (c == ')' && depth > 0)
                --depth;
            else if (c == '%' && depth == 0)
                break;
        }
        std::istringstream code(line.substr(0, comment));
        for (std::string word; code >> word && !flushing_;)
            if (word == "showpage")
                show_page();
        if (!flushing_ && line.compare(comment, 10, "%scripted ") == 0)
            run_command(line.substr(comment + 10));
    }

    void run_command(const std::string& command) {
        std::istringstream words(command);
        std::string verb;
        words >> verb;
        if (verb == "size") {
            int32_t width = 0, height = 0;
            if (words >> width >> height && width > 0 && height > 0) {
                script_.width = width;
                script_.height = height;
            }
        } else if (verb == "model") {
            std::string model;
            words >> model;
            script_.model = model == "grey" ? grey : cmyk;
            script_.plates.clear();
        } else if (verb == "separations") {
            script_.plates.clear();
            for (std::string name; words >> name;)
                script_.plates.push_back(name);
            script_.model = script_.plates.empty() ? cmyk : separations;
        } else if (verb == "pages") {
            int32_t count = 0;
            words >> count;
            for (int32_t i = 0; i < count && !flushing_; ++i)
                show_page();
        } else if (verb == "fatal") {
            words >> script_.fatal_page;
            std::getline(words >> std::ws, script_.fatal_text);
        } else if (verb == "crash") {
            words >> script_.crash_page;
        } else if (verb == "slow") {
            words >> script_.slow_page;
        }
    }

    void show_page() {
        if (flushing_ || (in_job_ && interrupt_seen()))
            return;
        ++page_;
        if (page_ == script_.crash_page) {
            crashed_ = true;
            throw PSFatalError("The scripted interpreter crashed at page " + std::to_string(page_) +
                               ".");
        }
        if (page_ == script_.fatal_page) {
            write_text("%%[ Error: " + script_.fatal_text + "; OffendingCommand: showpage ]%%\n");
            write_text("%%[ Flushing: rest of job (to end-of-file) will be ignored ]%%\n");
            flushing_ = true;
            return;
        }
        if (!in_job_ || output_ == nullptr)
            return;
        if (frame_mode_)
            render_frames();
        else
            render_bands();
    }

    int32_t line_bytes() const { return script_.width * (script_.model == cmyk ? 4 : 1); }
    int32_t stride() const { return aligned(line_bytes()); }
    int32_t channels() const { return script_.model == cmyk ? 4 : 1; }
    int32_t plate_count() const {
        return script_.model == separations ? int32_t(script_.plates.size()) : 1;
    }
    bool recombined() const {
        return script_.model == separations && page_device_->GetRecombineSeparations();
    }

    // The output is given the job's page device, or one that names the
    // page's colourants.
    void begin_page() {
        IHvPSPageDevice* device = page_device_;
        if (script_.model == separations)
            device = new ScriptedPageDevice(page_device_, script_.plates);
        else
            device->AddRef();
        try {
            output_->BeginPage(device, 0, script_.model, frame_mode_,
                               frame_mode_ ? planar : interleaved, script_.width, stride(),
                               script_.height);
        } catch (...) {
            device->Release();
            throw;
        }
        device->Release();
    }

    // Waits for Interrupt on the slow page; true when it came.
    bool slow_page_interrupted() {
        if (page_ != script_.slow_page)
            return false;
        {
            std::unique_lock lock(interrupt_lock_);
            interrupt_arrived_.wait_for(lock, slow_page_limit, [this] { return interrupted_; });
        }
        return interrupt_seen();
    }

    void vm_error() {
        write_text("%%[ Error: VMerror; OffendingCommand: showpage ]%%\n");
        write_text("%%[ Flushing: rest of job (to end-of-file) will be ignored ]%%\n");
        flushing_ = true;
    }

    void fill_line(uint8_t* line, int32_t channel, int32_t y) {
        const int32_t step = script_.model == cmyk ? 4 : 1;
        for (int32_t x = 0; x < script_.width; ++x)
            for (int32_t c = 0; c < step; ++c)
                line[x * step + c] = sample(page_, step == 4 ? c : channel, y);
    }

    void render_bands() {
        uint8_t* band = band_area(size_t(band_lines) * size_t(stride()));
        if (band == nullptr)
            return vm_error();
        const bool one_page = script_.model != separations || recombined();
        if (one_page)
            begin_page();
        for (int32_t plate = 0; plate < plate_count(); ++plate) {
            if (!one_page)
                begin_page();
            for (int32_t first = 0; first < script_.height; first += band_lines) {
                const int32_t count = std::min(band_lines, script_.height - first);
                for (int32_t y = 0; y < count; ++y) {
                    uint8_t* line = band + size_t(y) * size_t(stride());
                    fill_line(line, plate, first + y);
                    if (convert_colour_ && script_.model == cmyk)
                        colour_->ConvertInterleaved8(script_.width, 0, line);
                }
                output_->OutputData(0, 0, first, count, band);
                if (plate == 0 && first == 0 && slow_page_interrupted())
                    return;
            }
            if (!one_page)
                output_->EndPage();
        }
        if (one_page)
            output_->EndPage();
    }

    void render_frames() {
        const size_t plane_bytes = size_t(stride()) * size_t(script_.height);
        uint8_t* frame = frame_area(plane_bytes * size_t(channels()));
        if (frame == nullptr)
            return vm_error();
        const bool one_page = script_.model != separations || recombined();
        if (one_page)
            begin_page();
        if (slow_page_interrupted())
            return;
        for (int32_t plate = 0; plate < plate_count(); ++plate) {
            if (!one_page)
                begin_page();
            for (int32_t c = 0; c < channels(); ++c)
                for (int32_t y = 0; y < script_.height; ++y) {
                    uint8_t* row = frame + size_t(c) * plane_bytes + size_t(y) * size_t(stride());
                    std::fill(row, row + script_.width,
                              sample(page_, script_.model == cmyk ? c : plate, y));
                }
            if (convert_colour_ && script_.model == cmyk)
                for (int32_t y = 0; y < script_.height; ++y) {
                    uint8_t* at = frame + size_t(y) * size_t(stride());
                    colour_->ConvertPlanar8(script_.width, 0, at, at + plane_bytes,
                                            at + 2 * plane_bytes, at + 3 * plane_bytes);
                }
            for (int32_t c = 0; c < channels(); ++c)
                output_->OutputData(0, c, 0, script_.height, frame + size_t(c) * plane_bytes);
            if (!one_page)
                output_->EndPage();
        }
        if (one_page)
            output_->EndPage();
    }

    // The band area of the host's raster buffer, or of our own without one.
    uint8_t* band_area(size_t bytes) {
        if (memory_ == nullptr) {
            own_buffer_.resize(std::max(own_buffer_.size(), bytes));
            return own_buffer_.data();
        }
        if (size_t(std::max(memory_->GetBandAreaSize(0, 0, 0, 0), 0)) < bytes)
            return nullptr;
        return static_cast<uint8_t*>(memory_->GetRasterBuffer(0));
    }

    // The frame area after the band area, asked for anew when the last
    // request was smaller; null when the host no longer gives a frame.
    uint8_t* frame_area(size_t bytes) {
        if (memory_ == nullptr) {
            own_buffer_.resize(std::max(own_buffer_.size(), bytes));
            return own_buffer_.data();
        }
        if (bytes > asked_frame_bytes_) {
            frame_memory_ = memory_->AllocateRasterBuffer(
                line_bytes(), band_lines, uint32_t(std::min<size_t>(bytes, UINT32_MAX)));
            if (!frame_memory_)
                return nullptr;
            asked_frame_bytes_ = bytes;
        }
        auto* buffer = static_cast<uint8_t*>(memory_->GetRasterBuffer(0));
        if (buffer == nullptr)
            return nullptr;
        return buffer + memory_->GetBandAreaSize(0, 0, 0, 0);
    }

    void ask_raster_buffer(const Script& page) {
        if (memory_ == nullptr)
            return;
        const int32_t bytes = page.width * (page.model == cmyk ? 4 : 1);
        const size_t frame_bytes =
            size_t(aligned(bytes)) * size_t(page.height) * size_t(page.model == cmyk ? 4 : 1);
        frame_memory_ = memory_->AllocateRasterBuffer(
            bytes, band_lines, uint32_t(std::min<size_t>(frame_bytes, UINT32_MAX)));
        asked_frame_bytes_ = frame_memory_ ? frame_bytes : 0;
    }

    static int32_t aligned(int32_t bytes) {
        return (bytes + line_alignment - 1) / line_alignment * line_alignment;
    }

    IHvPSMemory* memory_ = nullptr;
    IHvPSTextOut* text_out_ = nullptr;
    bool frame_memory_ = false;
    size_t asked_frame_bytes_ = 0;
    std::vector<uint8_t> own_buffer_;
    bool crashed_ = false;

    // The current job.
    std::atomic<bool> in_job_{false};
    IHvPSPageDevice* page_device_ = nullptr;
    IHvPSImageOutput* output_ = nullptr;
    IHvPSColor* colour_ = nullptr;
    bool frame_mode_ = false;
    bool convert_colour_ = false;
    bool flushing_ = false;
    int32_t page_ = 0;
    Script script_;
    std::string pending_;

    std::mutex interrupt_lock_;
    std::condition_variable interrupt_arrived_;
    bool interrupted_ = false; // under interrupt_lock_
};

} // namespace

bool HvLoad(IHvUnknown* host, const wchar_t*, wchar_t* error_text, int32_t capacity) {
    IHvRegister* reg = ask_host<IHvRegister>(host, own_register);
    if (reg == nullptr) {
        copy_text(L"The host offers no registration.", error_text, capacity);
        return false;
    }
    reg->Register(interpreter_type, HvPostScriptRIPTypeName);
    reg->Release();
    return true;
}

IHvUnknown* HvCreateObject(HvRegistration* registration) {
    if (registration == nullptr || registration->value != interpreter_type)
        return nullptr;
    return static_cast<IHvPostScriptRIP*>(new ScriptedInterpreter());
}

void HvUnload() {}
