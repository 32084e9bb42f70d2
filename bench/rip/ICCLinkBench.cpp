// The ICC link stage on a page Ghostscript renders (600 dpi A4, 8-bit CMYK)
// through a CMYK-to-CMYK device link, against LittleCMS's optimised
// cmsDoTransform of the same link on the same pixels, one thread each, in
// processor time; and, for scale, the colour library's general pixel path
// through that link. A
// textured page of our own, with no flat areas for the last-pixel caches,
// follows as the hard case. Before timing, the stage's pixels are checked
// against the colour library's own single-pixel evaluation of the link: a
// difference skips the stage's benchmark with an error.
//
// The page: VARONYX_BENCH_PAGE names a PostScript, EPS or PDF file (and
// VARONYX_BENCH_PAGE_NUMBER its page); else the first of Ghostscript's
// example files found, else a page with colour figures of the Ghostscript
// documentation (package ghostscript-doc). The link: two profiles of the
// profile maker (Short Run Color to Bond Paper, relative colorimetric)
// made into a version 2 device link by LittleCMS.
//
//   build/release/bench/icc_link_bench

#include "Conditions.h"
#include "ProfileWriter.h"

#include "colour/icc/iccDeviceLink.h"
#include "colour/icc/iccPortableIO.h"
#include "colour/icc/vcIccLutType.h"
#include "foundation/EventGroup.h"
#include "foundation/HvObject.h"
#include "foundation/ImageMessages.h"
#include "foundation/InterfacePtr.h"
#include "foundation/JobMessages.h"
#include "foundation/MessageQueue.h"
#include "foundation/PageMessages.h"
#include "foundation/StageMessages.h"
#include "rip/raster/ICCLinkProcessor.h"

#include "support/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <lcms2.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Page {
    int32_t width = 0;
    int32_t lines = 0;
    std::vector<uint8_t> pixels; // interleaved CMYK, rows end to end
    std::string source;
};

class BenchFolder {
public:
    BenchFolder() {
        std::string pattern = (fs::temp_directory_path() / "icc-link-bench-XXXXXX").string();
        root_ = ::mkdtemp(pattern.data());
    }
    ~BenchFolder() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    fs::path operator/(const std::string& name) const { return root_ / name; }

private:
    fs::path root_;
};

const BenchFolder& folder() {
    static const BenchFolder instance;
    return instance;
}

struct PageSource {
    fs::path path;
    int page_number = 1;
};

std::optional<PageSource> page_source() {
    if (const char* named = std::getenv("VARONYX_BENCH_PAGE")) {
        const char* number = std::getenv("VARONYX_BENCH_PAGE_NUMBER");
        return PageSource{named, number ? std::atoi(number) : 1};
    }
    std::vector<fs::path> examples;
    std::error_code ignored;
    if (fs::exists("/usr/share/ghostscript", ignored))
        for (const auto& version : fs::directory_iterator("/usr/share/ghostscript", ignored))
            examples.push_back(version.path() / "examples");
    examples.push_back("/usr/share/doc/ghostscript/examples");
    for (const auto& dir : examples)
        for (const char* name : {"tiger.eps", "golfer.eps", "colorcir.ps", "escher.ps"})
            if (fs::is_regular_file(dir / name, ignored))
                return PageSource{dir / name, 1};
    // Its page of colour figures.
    const fs::path manual = "/usr/share/doc/ghostscript/GS9_Color_Management.pdf";
    if (fs::is_regular_file(manual, ignored))
        return PageSource{manual, 19};
    return std::nullopt;
}

// Ghostscript's 8-bit CMYK PAM of the page, read back.
std::optional<Page> render(const PageSource& source) {
    const fs::path out = folder() / "page.pam";
    std::vector<std::string> args = {"gs",
                                     "-q",
                                     "-dSAFER",
                                     "-dBATCH",
                                     "-dNOPAUSE",
                                     "-sDEVICE=pamcmyk32",
                                     "-r600",
                                     "-sPAPERSIZE=a4",
                                     "-dFIXEDMEDIA",
                                     "-dPDFFitPage",
                                     "-dFirstPage=" + std::to_string(source.page_number),
                                     "-dLastPage=" + std::to_string(source.page_number),
                                     "-sOutputFile=" + out.string(),
                                     source.path.string()};
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawnp(&pid, "gs", nullptr, nullptr, argv.data(), environ) != 0)
        return std::nullopt;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;

    std::ifstream in(out, std::ios::binary);
    Page page;
    std::string line;
    int depth = 0;
    while (std::getline(in, line) && line != "ENDHDR") {
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (key == "WIDTH")
            words >> page.width;
        else if (key == "HEIGHT")
            words >> page.lines;
        else if (key == "DEPTH")
            words >> depth;
    }
    if (depth != 4 || page.width <= 0 || page.lines <= 0)
        return std::nullopt;
    page.pixels.resize(size_t(page.width) * size_t(page.lines) * 4);
    in.read(reinterpret_cast<char*>(page.pixels.data()), std::streamsize(page.pixels.size()));
    if (!in)
        return std::nullopt;
    page.source = source.path.string() + " page " + std::to_string(source.page_number);
    return page;
}

const Page* ghostscript_page() {
    static const std::optional<Page> page = []() -> std::optional<Page> {
        const auto source = page_source();
        return source ? render(*source) : std::nullopt;
    }();
    return page ? &*page : nullptr;
}

// An A4 page at 600 dpi with smooth tints and texture everywhere.
const Page& textured_page() {
    static const Page page = [] {
        Page p{4960, 7016, {}, "textured"};
        p.pixels.resize(size_t(p.width) * size_t(p.lines) * 4);
        for (int32_t y = 0; y < p.lines; ++y)
            for (int32_t x = 0; x < p.width; ++x) {
                uint8_t* px = &p.pixels[(size_t(y) * size_t(p.width) + size_t(x)) * 4];
                px[0] = uint8_t(x * 255 / p.width);
                px[1] = uint8_t(y * 255 / p.lines);
                px[2] = uint8_t(((x / 40) ^ (y / 40)) * 7 + (x & 3));
                px[3] = uint8_t((x + y) % 97 < 20 ? 200 : (y & 7));
            }
        return p;
    }();
    return page;
}

// The device link file, made once.
const fs::path& link_file() {
    static const fs::path path = [] {
        const auto source = profile_maker::make_output_profile(profile_maker::short_run_condition(),
                                                               {"Short Run Color", {}, {}});
        const auto destination = profile_maker::make_output_profile(
            profile_maker::press_condition(L"NormalBond"), {"Bond Paper", {}, {}});
        cmsHPROFILE profiles[2] = {
            cmsOpenProfileFromMem(source.data(), cmsUInt32Number(source.size())),
            cmsOpenProfileFromMem(destination.data(), cmsUInt32Number(destination.size()))};
        cmsHTRANSFORM chain =
            cmsCreateMultiprofileTransform(profiles, 2, TYPE_CMYK_16, TYPE_CMYK_16,
                                           INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_GRIDPOINTS(17));
        cmsHPROFILE link = cmsTransform2DeviceLink(chain, 2.1, 0);
        const fs::path file = folder() / "proof link.icc";
        cmsSaveProfileToFile(link, file.c_str());
        cmsCloseProfile(link);
        cmsDeleteTransform(chain);
        cmsCloseProfile(profiles[0]);
        cmsCloseProfile(profiles[1]);
        return file;
    }();
    return path;
}

void report_pages(benchmark::State& state, const Page& page) {
    state.counters["pages_per_second"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["megapixels_per_second"] = benchmark::Counter(
        double(state.iterations()) * page.width * page.lines / 1e6, benchmark::Counter::kIsRate);
    state.SetLabel(page.source);
}

// The stage converting the page as one interleaved frame, in place.
void run_stage(std::vector<uint8_t>& pixels, const Page& page) {
    InterfacePtr<ICCLinkProcessor> stage(new HvObject<ICCLinkProcessor>(), false);
    stage->init({link_file().wstring()}, 0, L"", L"", false, false);
    InterfacePtr<MessageQueue> in(new HvObject<MessageQueue>(8), false);
    InterfacePtr<MessageQueue> out(new HvObject<MessageQueue>(8), false);
    EventGroup released(1);
    const ImageFrameMessage::Layout layout{page.width, page.width * 4, page.lines, 4, true};
    stage->start(out.get(), in.get(), nullptr);
    in->put(new JobBeginMessage(0, 1, L"bench"));
    in->put(new PageBeginMessage(PageGeometry{page.width, page.lines, 600.0, 600.0, {1, 0}}, 1, L"",
                                 1, page_colour_cmyk));
    in->put(
        new ImageFrameMessage(0, layout, &released, 0, {pixels.data(), nullptr, nullptr, nullptr}));
    in->put(new JobEndMessage(0, true));
    for (bool done = false; !done;) {
        std::unique_ptr<Message> m(out->get());
        done = m == nullptr || dynamic_cast<DoneMessage*>(m.get()) != nullptr;
    }
    released.wait(0);
}

// How many samples of the stage's page differ from the colour library's own
// evaluation of each pixel.
size_t stage_differences(const Page& page) {
    std::vector<uint8_t> converted = page.pixels;
    run_stage(converted, page);
    iccPortableIO file;
    iccDeviceLink link;
    if (!file.open_read(link_file().string()) || !link.read(file))
        return converted.size();
    size_t differences = 0;
    uint8_t expected[4];
    for (size_t p = 0; p < converted.size(); p += 4) {
        link.transform()->transform_8(&page.pixels[p], expected);
        for (size_t c = 0; c < 4; ++c)
            differences += expected[c] != converted[p + c];
    }
    return differences;
}

template <const Page& (*page_of)()>
void Stage(benchmark::State& state) {
    const Page& page = page_of();
    if (page.pixels.empty()) {
        state.SkipWithError("no page");
        return;
    }
    if (const size_t differences = stage_differences(page); differences != 0) {
        state.SkipWithError(("the stage differs from the colour library in " +
                             std::to_string(differences) + " samples")
                                .c_str());
        return;
    }
    std::vector<uint8_t> pixels(page.pixels.size());
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(pixels.data(), page.pixels.data(), pixels.size());
        state.ResumeTiming();
        run_stage(pixels, page);
    }
    report_pages(state, page);
}

template <const Page& (*page_of)()>
void LittleCMS(benchmark::State& state) {
    const Page& page = page_of();
    if (page.pixels.empty()) {
        state.SkipWithError("no page");
        return;
    }
    cmsHPROFILE link = cmsOpenProfileFromFile(link_file().c_str(), "r");
    cmsHTRANSFORM transform =
        cmsCreateTransform(link, TYPE_CMYK_8, nullptr, TYPE_CMYK_8, INTENT_PERCEPTUAL, 0);
    std::vector<uint8_t> out(page.pixels.size());
    for (auto _ : state) {
        cmsDoTransform(transform, page.pixels.data(), out.data(),
                       cmsUInt32Number(page.pixels.size() / 4));
        benchmark::ClobberMemory();
    }
    report_pages(state, page);
    cmsDeleteTransform(transform);
    cmsCloseProfile(link);
}

// What the stage ran before its 8-bit path: the library's pixel runs.
template <const Page& (*page_of)()>
void LibraryPixelRuns(benchmark::State& state) {
    const Page& page = page_of();
    if (page.pixels.empty()) {
        state.SkipWithError("no page");
        return;
    }
    iccPortableIO file;
    iccDeviceLink link;
    if (!file.open_read(link_file().string()) || !link.read(file)) {
        state.SkipWithError("no link");
        return;
    }
    std::vector<uint8_t> out(page.pixels.size());
    for (auto _ : state) {
        link.transform()->transform_8_pixels(page.pixels.data(), out.data(),
                                             int(page.pixels.size() / 4), 4, 4);
        benchmark::ClobberMemory();
    }
    report_pages(state, page);
}

const Page empty_page;
const Page& rendered() {
    const Page* page = ghostscript_page();
    return page ? *page : empty_page;
}

// The processor time of the whole process, the stage's thread included: the
// machine may be shared, and the time each one computes is what compares.
#define LINK_BENCH(fn)                                                                             \
    BENCHMARK(fn)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->MinTime(1.0)

LINK_BENCH(LittleCMS<rendered>);
LINK_BENCH(Stage<rendered>);
LINK_BENCH(LibraryPixelRuns<rendered>);
LINK_BENCH(LittleCMS<textured_page>);
LINK_BENCH(Stage<textured_page>);
LINK_BENCH(LibraryPixelRuns<textured_page>);

} // namespace

int main(int argc, char** argv) {
    return bench_support::run_with_ratios(argc, argv, "pages_per_second", "LittleCMS<rendered>");
}
