#pragma once
// The host objects an interpreter plug-in is given, as the tests' own fakes
// of the contract: memory that answers a chosen frame decision, text output
// that keeps everything, a command object naming the start-up file, a page
// device with the size, resolution and colour model of the case, an image
// output that assembles each page into one interleaved raster, page setups
// that count their calls and may mark pages, and a colour set-up that
// inverts the black channel. Create them as HvObject<...>; one thread, except
// where a member says otherwise.

#include "core/contract/IHvPSColor.h"
#include "core/contract/IHvPSCommand.h"
#include "core/contract/IHvPSImageOutput.h"
#include "core/contract/IHvPSMemory.h"
#include "core/contract/IHvPSPageSetup.h"
#include "core/contract/IHvPSTextOut.h"
#include "core/contract/IHvPostScriptRIP.h"
#include "foundation/HvObject.h"
#include "foundation/InterfacePtr.h"
#include "rip/marks/MarkFakes.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace interpreter_test {

// A new host object of the tests' own, held once.
template <class T>
InterfacePtr<HvObject<T>> make() {
    return InterfacePtr<HvObject<T>>(new HvObject<T>(), false);
}

inline bool answers(const char* const& name, const char* interface_name) {
    return is_unknown_interface(name) || names_interface(name, interface_name);
}

class FakeMemory : public IHvPSMemory {
public:
    bool frame_answer = false;
    int requests = 0;

    void* find_interface(const char* const& name) {
        return answers(name, IHvPSMemory::interface_name) ? static_cast<IHvPSMemory*>(this)
                                                          : nullptr;
    }
    void* Allocate(int32_t size) override { return std::malloc(size_t(size)); }
    void Free(void* block) override { std::free(block); }
    bool AllocateRasterBuffer(int32_t, int32_t, uint32_t) override {
        ++requests;
        return frame_answer;
    }
    int32_t GetBandAreaSize(int32_t, int32_t, int32_t, int32_t) override { return 16 << 20; }
    int32_t Reserved1(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override { return 0; }
    void* GetRasterBuffer(int32_t) override { return nullptr; }
    void Reserved2() override {}
};

// WriteText and WriteLog may be called while another thread reads.
class CollectingTextOut : public IHvPSTextOut {
public:
    void* find_interface(const char* const& name) {
        return answers(name, IHvPSTextOut::interface_name) ? static_cast<IHvPSTextOut*>(this)
                                                           : nullptr;
    }
    void WriteText(const char* text, int32_t length) override {
        std::lock_guard lock(mutex_);
        text_.append(text, size_t(length));
    }
    void WriteLog(const char* text, int32_t length) override {
        std::lock_guard lock(mutex_);
        log_.append(text, size_t(length));
    }
    std::string text() const {
        std::lock_guard lock(mutex_);
        return text_;
    }
    std::string log() const {
        std::lock_guard lock(mutex_);
        return log_;
    }
    void clear() {
        std::lock_guard lock(mutex_);
        text_.clear();
        log_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::string text_, log_;
};

class StartupCommand : public IHvPSCommand {
public:
    std::string startup = "stdcmd.ps";
    // The answer to "Tz_JobMemory"; none while empty.
    std::string job_memory;

    void* find_interface(const char* const& name) {
        return answers(name, IHvPSCommand::interface_name) ? static_cast<IHvPSCommand*>(this)
                                                           : nullptr;
    }
    // Every command the interpreter gave, in order.
    std::vector<std::string> given;

    bool Execute(const char* command, char** result, int32_t) override {
        *result = nullptr;
        given.emplace_back(command);
        if (std::strcmp(command, "Tz_JobMemory") == 0 && !job_memory.empty()) {
            *result = strdup(job_memory.c_str());
            return true;
        }
        if (std::strcmp(command, "Tz_Startup") != 0)
            return false;
        *result = strdup(startup.c_str());
        return true;
    }
    void FreeResult(char* result) override { std::free(result); }
    std::string MissingFont(const std::string&) override { return {}; }
};

class JobPageDevice : public marks_test::FakePageDevice {
public:
    double resolution = 72;
    int32_t anti_aliasing = 0;

    double GetResolutionX() override { return resolution; }
    double GetResolutionY() override { return resolution; }
    int32_t GetAntiAliasingLevel() override { return anti_aliasing; }
};

// Every page as the output received it, reassembled as width × channels
// bytes a row: C, M, Y, K interleaved, or one ink channel; a page of
// separations (colour model 2) as one such plate of a channel for each
// colourant its page device names.
struct ReceivedPage {
    int32_t colour_model = -1;
    bool frame_mode = false;
    int32_t arrangement = -1;
    int32_t width = 0, stride = 0, height = 0;
    int32_t calls = 0;
    // The media position of the page device the page came with.
    int32_t media_position = -2;
    std::vector<uint8_t> pixels;
    // Separations: what the page device said of them, and the plates.
    bool separations_requested = false;
    std::vector<std::string> colourants;
    std::vector<std::vector<uint8_t>> plates;
    int32_t plates_begun = 0;

    int channels() const { return colour_model == 0 ? 4 : 1; }
    uint8_t plate_at(size_t plate, int x, int y) const {
        return plates.at(plate)[size_t(y) * width + x];
    }
    const uint8_t* at(int x, int y) const { return &pixels[(size_t(y) * width + x) * channels()]; }
    bool blank() const {
        for (uint8_t value : pixels)
            if (value != 0)
                return false;
        return true;
    }
};

class RecordingOutput : public IHvPSImageOutput {
public:
    std::vector<ReceivedPage> pages;
    int ended = 0;

    void* find_interface(const char* const& name) {
        return answers(name, IHvPSImageOutput::interface_name)
                   ? static_cast<IHvPSImageOutput*>(this)
                   : nullptr;
    }
    bool BeginPage(IHvPSPageDevice* page_device, int32_t, int32_t colour_model, bool frame_mode,
                   int32_t arrangement, int32_t width, int32_t stride, int32_t height) override {
        ReceivedPage page;
        page.media_position = page_device != nullptr ? page_device->GetMediaPosition() : -2;
        page.colour_model = colour_model;
        page.frame_mode = frame_mode;
        page.arrangement = arrangement;
        page.width = width;
        page.stride = stride;
        page.height = height;
        page.pixels.assign(size_t(width) * height * page.channels(), 0);
        if (page_device != nullptr) {
            page.separations_requested = page_device->GetValue20();
            for (int32_t i = 0, n = page_device->GetSeparationCount(); i < n; ++i)
                page.colourants.emplace_back(page_device->GetSeparationName(i));
        }
        if (colour_model == 2)
            page.plates.assign(page.colourants.size(),
                               std::vector<uint8_t>(size_t(width) * height, 0));
        pages.push_back(std::move(page));
        return true;
    }
    void OutputData(int32_t, int32_t plane, int32_t first_line, int32_t line_count,
                    const uint8_t* data) override {
        ReceivedPage& page = pages.back();
        ++page.calls;
        const int channels = page.channels();
        for (int32_t line = 0; line < line_count; ++line) {
            const uint8_t* row = data + size_t(line) * page.stride;
            if (page.colour_model == 2) {
                // Plates come one after the other, each from its first line.
                if (line == 0 && first_line == 0)
                    ++page.plates_begun;
                std::memcpy(&page.plates.at(size_t(page.plates_begun -
                                                   1))[size_t(first_line + line) * page.width],
                            row, size_t(page.width));
                continue;
            }
            uint8_t* into = &page.pixels[size_t(first_line + line) * page.width * channels];
            if (page.frame_mode) {
                for (int32_t x = 0; x < page.width; ++x)
                    into[size_t(x) * channels + plane] = row[x];
            } else {
                std::memcpy(into, row, size_t(page.width) * channels);
            }
        }
    }
    void EndPage() override { ++ended; }
};

class CountingPageSetup : public IHvPSPageSetup {
public:
    int resets = 0;
    int pages = 0;
    std::string marks; // PostScript run on every page through the sink

    void* find_interface(const char* const& name) {
        return answers(name, IHvPSPageSetup::interface_name) ? static_cast<IHvPSPageSetup*>(this)
                                                             : nullptr;
    }
    void PreparePage(int32_t, int32_t, int32_t, int32_t) override {}
    bool AddPageMarks(IHvPSPageDevice*, IHvPSPrinterTypeInfo*, int32_t, bool reset, bool result,
                      IHvUnknown* sink) override {
        if (reset) {
            ++resets;
            return result;
        }
        ++pages;
        InterfacePtr<IHvPostScriptRIP> interpreter(
            static_cast<IHvPostScriptRIP*>(sink->QueryInterface(IHvPostScriptRIP::interface_name)),
            false);
        if (interpreter && !marks.empty())
            interpreter->Execute(marks.c_str(), int32_t(marks.size()));
        return result;
    }
};

// Converts by inverting the black channel, so a converted page shows it.
class InvertingColour : public IHvPSColor {
public:
    bool changes = false;
    int set_ups = 0;
    long pixels = 0;

    void* find_interface(const char* const& name) {
        return answers(name, IHvPSColor::interface_name) ? static_cast<IHvPSColor*>(this) : nullptr;
    }
    bool SetUp(IHvPSPageDevice*) override {
        ++set_ups;
        return changes;
    }
    void ConvertInterleaved16(int32_t, int32_t, int32_t, uint16_t*) override {}
    void ConvertInterleaved8(int32_t count, int32_t, uint8_t* cmyk) override {
        pixels += count;
        for (int32_t i = 0; i < count; ++i)
            cmyk[4 * i + 3] = uint8_t(255 - cmyk[4 * i + 3]);
    }
    void ConvertPlanar16(int32_t, int32_t, int32_t, uint16_t*, uint16_t*, uint16_t*,
                         uint16_t*) override {}
    void ConvertPlanar8(int32_t count, int32_t, uint8_t*, uint8_t*, uint8_t*,
                        uint8_t* black) override {
        pixels += count;
        for (int32_t i = 0; i < count; ++i)
            black[i] = uint8_t(255 - black[i]);
    }
};

} // namespace interpreter_test
