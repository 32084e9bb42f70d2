// The PostScript interpreter plug-in against Ghostscript alone: the same
// eight-page document, US Letter at 300 dpi in 8-bit CMYK, rendered through
// the plug-in (its worker process, the shared raster, the band delivery)
// into a sink that reads every byte, and by Ghostscript's library in this
// process into its display device, whose page callback reads every byte
// too. Reports pages per second and the plug-in's ratio to Ghostscript. The
// plug-in is loaded with a host of the server's core, through which it
// starts its worker, as in the server.
//
//   build/release/bench/interpreter_bench

#include "core/AppObjConstructor.h"
#include "core/AppObject.h"
#include "core/contract/HvPluginContract.h"
#include "foundation/InterfacePtr.h"

#include "support/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstddef>
#include <cstring>
#include <dlfcn.h>
#include <ghostscript/gdevdsp.h>
#include <ghostscript/iapi.h>
#include <ghostscript/ierrors.h>
#include <string>

namespace {

// Both benchmarks multiply their iterations by this figure twice: for the reported rate and for
// the check that no page was lost.
constexpr int pages_per_document = 8;
// Reaches Ghostscript alone, through its -r option; the plug-in renders at its own page device's
// resolution. Both width checks expect 2550, which is 612 points * 300 / 72, so a change here must
// move those checks and the plug-in's page device as well.
constexpr int resolution = 300;

// Colour ramps, text and a filled circle: the work of a proof page.
std::string document() {
    // The ramp loop stacks 100 strips, each 7.92 points high, to cover the 792 points of the page.
    // Strip i is painted with cyan i/100 and yellow 1 - i/100, so strip 25 starts at y = 198 with
    // cyan 0.25 and yellow 0.75.
    std::string page = "/Helvetica findfont 24 scalefont setfont\n"
                       "0 1 99 { /i exch def i 100 div 0 1 i 100 div sub 0 setcmykcolor 0 i 7.92 "
                       "mul 612 7.92 rectfill } for\n"
                       "0 0 0 1 setcmykcolor 1 1 30 { 24 mul 72 exch moveto (The quick brown fox "
                       "jumps over the lazy dog) show } for\n"
                       "306 396 200 0 360 arc 0.5 0 0.5 0 setcmykcolor fill showpage\n";
    std::string all;
    for (int i = 0; i < pages_per_document; ++i)
        all += page;
    return all;
}

// Reads every byte it is given, so neither side's raster goes unread.
std::atomic<unsigned> checksum{0};
// Loads one byte in each 64, so a row of 2550 CMYK pixels, 10200 bytes, costs 160 loads. Adding
// the sum to a global keeps the compiler from dropping the loads as dead code; unsigned
// wrap-around does no harm, as the value is never checked.
void read_all(const uint8_t* data, size_t bytes) {
    unsigned sum = 0;
    for (size_t i = 0; i < bytes; i += 64)
        sum += data[i];
    checksum += sum;
}

// One iteration is a whole document, so 10 iterations in 4 seconds report 80 / 4 = 20 pages per
// second.
void report_pages(benchmark::State& state) {
    state.counters["pages_per_second"] = benchmark::Counter(
        static_cast<double>(state.iterations() * pages_per_document), benchmark::Counter::kIsRate);
}

// --- through the plug-in ----------------------------------------------------

template <class Face>
class Local : public Face {
public:
    // Names are compared as text, since the plug-in may hold its own copy of the string at another
    // address.
    void* QueryInterface(const char* const& name) override {
        if (std::strcmp(name, "IHvUnknown") != 0 &&
            std::strcmp(name, Face::interface_name_text) != 0)
            return nullptr;
        return static_cast<Face*>(this);
    }
    // Reference counts are ignored because these objects live on the benchmark's stack; they must
    // stay in scope until the interpreter has been shut down.
    void AddRef() override {}
    void Release() override {}
};

// BeginPage must come before OutputData, which relies on the width and stride kept there. The page
// count runs on over all iterations of one run.
class CountingOutput : public Local<IHvPSImageOutput> {
public:
    bool BeginPage(IHvPSPageDevice*, int32_t, int32_t, bool, int32_t, int32_t width, int32_t stride,
                   int32_t) override {
        width_ = width;
        stride_ = stride;
        return true;
    }
    // Takes a band of count rows. Rows are stride_ bytes apart but only width_ * 4 bytes of each
    // are walked, so padding at the row end is left out.
    void OutputData(int32_t, int32_t, int32_t, int32_t count, const uint8_t* data) override {
        for (int32_t line = 0; line < count; ++line)
            read_all(data + size_t(line) * stride_, size_t(width_) * 4);
    }
    void EndPage() override { ++pages; }
    int32_t width() const { return width_; }
    int pages = 0;

private:
    int32_t width_ = 0, stride_ = 0;
};

class SilentText : public Local<IHvPSTextOut> {
public:
    void WriteText(const char*, int32_t) override {}
    void WriteLog(const char*, int32_t) override {}
};

// Lends the interpreter no memory: each request for a buffer is refused, and only the band area
// size gets a real answer, 16777216.
class BandMemory : public Local<IHvPSMemory> {
public:
    void* Allocate(int32_t) override { return nullptr; }
    void Free(void*) override {}
    bool AllocateRasterBuffer(int32_t, int32_t, uint32_t) override { return false; }
    int32_t GetBandAreaSize(int32_t, int32_t, int32_t, int32_t) override { return 16 << 20; }
    int32_t Reserved1(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override { return 0; }
    void* GetRasterBuffer(int32_t) override { return nullptr; }
    void Reserved2() override {}
};

// Loading, starting and stopping the plug-in stay outside the timed loop, which covers only the
// jobs.
void ThroughThePlugin(benchmark::State& state) {
    void* library = dlopen(VARONYX_PLUGIN_DIR "/PostScript.hvp", RTLD_NOW | RTLD_LOCAL);
    auto load = library ? reinterpret_cast<HvLoadFunction>(dlsym(library, "HvLoad")) : nullptr;
    auto unload = library ? reinterpret_cast<void (*)()>(dlsym(library, "HvUnload")) : nullptr;
    auto create =
        library ? reinterpret_cast<HvCreateObjectFunction>(dlsym(library, HvCreateObjectExportName))
                : nullptr;
    // The plug-in starts its worker through the host, as in the server.
    RegistrationTable table;
    const InterfacePtr<AppObject> host(RIPAppObjConstructor::instance().create(table, L"/tmp"),
                                       false);
    wchar_t error[HvLoadErrorCapacity] = {};
    // The tests run left to right, so load is called only once all three exports are found; a
    // failed dlopen leaves them null and ends here too.
    if (load == nullptr || unload == nullptr || create == nullptr ||
        !load(static_cast<IHvRegister*>(host.get()), L"ENGLISH", error, HvLoadErrorCapacity)) {
        state.SkipWithError("the plug-in cannot be loaded");
        return;
    }
    HvRegistration registration{1, HvPostScriptRIPTypeName, nullptr};
    IHvUnknown* object = create(&registration);
    auto* rip =
        static_cast<IHvPostScriptRIP*>(object->QueryInterface(IHvPostScriptRIP::interface_name));
    BandMemory memory;
    SilentText text;
    CountingOutput output;
    // The null test must come first, as QueryInterface may not know the interface.
    if (rip == nullptr || !rip->Initialize(1, &memory, nullptr, &text, nullptr)) {
        state.SkipWithError("the interpreter does not start");
        return;
    }
    IHvPSPageDevice* page_device = rip->GetPageDevice();
    // The interpreter's own page device is US Letter; at 300 dpi already.
    const std::string job = document();
    for (auto _ : state) {
        rip->StartJob(page_device, 2, &output, nullptr, nullptr, nullptr);
        // The job goes over in pieces of at most 4096 bytes; 5000 bytes would go as 4096 and then
        // 904.
        for (size_t at = 0; at < job.size(); at += 4096)
            rip->Execute(job.data() + at, int32_t(std::min<size_t>(4096, job.size() - at)));
        rip->EndJob();
    }
    if (output.pages != int(state.iterations()) * pages_per_document || output.width() != 2550)
        state.SkipWithError("pages went missing");
    report_pages(state);
    // The order matters: everything obtained from the plug-in is released while its code is still
    // mapped, then unload runs, and dlclose comes last.
    page_device->Release();
    rip->Shutdown();
    rip->Release();
    object->Release();
    unload();
    dlclose(library);
}

// --- Ghostscript alone --------------------------------------------------------

struct Display {
    int width = 0, height = 0, raster = 0;
    unsigned char* image = nullptr;
    int pages = 0;
} display;

int on_nothing(void*, void*) {
    return 0;
}
int on_presize(void*, void*, int, int, int, unsigned) {
    return 0;
}
// The callbacks share this state. The image belongs to Ghostscript and may move when the size
// changes, so the pointer is replaced here, while the page count is carried over.
int on_size(void*, void*, int width, int height, int raster, unsigned, unsigned char* image) {
    display = {width, height, raster, image, display.pages};
    return 0;
}
int on_page(void*, void*, int, int) {
    for (int y = 0; y < display.height; ++y)
        read_all(display.image + size_t(y) * display.raster, size_t(display.width) * 4);
    ++display.pages;
    return 0;
}
int on_update(void*, void*, int, int, int, int) {
    return 0;
}
// The entries are positional. on_nothing serves open, preclose, close and sync, which share a
// signature; the null memory allocator leaves the image's allocation to Ghostscript.
display_callback callbacks = {sizeof(display_callback),
                              DISPLAY_VERSION_MAJOR,
                              DISPLAY_VERSION_MINOR,
                              on_nothing,
                              on_nothing,
                              on_nothing,
                              on_presize,
                              on_size,
                              on_nothing,
                              on_page,
                              on_update,
                              nullptr,
                              nullptr,
                              nullptr,
                              nullptr,
                              nullptr};
// Ghostscript asks here for the display device's callbacks; -1 tells it that a callout was not
// handled.
int on_callout(void*, void*, const char* device, int id, int, void* data) {
    if (device == nullptr || std::strcmp(device, "display") != 0 ||
        id != DISPLAY_CALLOUT_GET_CALLBACK)
        return -1;
    static_cast<gs_display_get_callback_t*>(data)->callback = &callbacks;
    return 0;
}
// Returning the full length reports the output as written, though it is dropped.
int quiet(void*, const char*, int length) {
    return length;
}

void GhostscriptAlone(benchmark::State& state) {
    // The display state is global and the library may call this function several times with
    // different iteration counts, so the count must restart for the check below.
    display.pages = 0;
    void* instance = nullptr;
    if (gsapi_new_instance(&instance, nullptr) < 0) {
        state.SkipWithError("no Ghostscript instance");
        return;
    }
    gsapi_set_stdio(instance, nullptr, quiet, quiet);
    gsapi_register_callout(instance, on_callout, nullptr);
    const std::string format =
        "-dDisplayFormat=" +
        std::to_string(unsigned(DISPLAY_COLORS_CMYK) | unsigned(DISPLAY_ALPHA_NONE) |
                       unsigned(DISPLAY_DEPTH_8) | unsigned(DISPLAY_BIGENDIAN) |
                       unsigned(DISPLAY_TOPFIRST) | unsigned(DISPLAY_ROW_ALIGN_16));
    const std::string dpi = "-r" + std::to_string(resolution);
    const char* args[] = {"gs",        "-dSAFER",           "-dNOPAUSE",
                          "-dQUIET",   "-sDEVICE=display",  format.c_str(),
                          dpi.c_str(), "-sPAPERSIZE=letter"};
    // No input file is named, so this only starts the interpreter; the job follows as strings.
    if (gsapi_init_with_args(instance, int(std::size(args)), const_cast<char**>(args)) < 0) {
        state.SkipWithError("Ghostscript does not start");
        return;
    }
    const std::string job = document();
    for (auto _ : state) {
        int exit_code = 0;
        gsapi_run_string_begin(instance, 0, &exit_code);
        // The return codes are not read here; the page count after the loop shows whether the
        // documents were rendered.
        for (size_t at = 0; at < job.size(); at += 4096)
            gsapi_run_string_continue(instance, job.data() + at,
                                      unsigned(std::min<size_t>(4096, job.size() - at)), 0,
                                      &exit_code);
        gsapi_run_string_end(instance, 0, &exit_code);
    }
    if (display.pages != int(state.iterations()) * pages_per_document || display.width != 2550)
        state.SkipWithError("Ghostscript did not render the pages");
    report_pages(state);
    // Ghostscript requires the exit before the instance is deleted.
    gsapi_exit(instance);
    gsapi_delete_instance(instance);
}

// Wall time is used because the plug-in renders in a worker process, whose processor time this
// process's own clock would miss.
BENCHMARK(GhostscriptAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5);
BENCHMARK(ThroughThePlugin)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5);

} // namespace

int main(int argc, char** argv) {
    // The name is plain text that the compiler does not check against the registration above, so
    // renaming the benchmark means changing both.
    return bench_support::run_with_ratios(argc, argv, "pages_per_second", "GhostscriptAlone");
}
