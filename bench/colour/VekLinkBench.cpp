// The colour engine as the server uses it, through VEKLinker and the engine
// library: the device link of a two-profile CMYK proofing chain made cold
// and answered from the cache, and a page of 8-bit CMYK converted through
// it, against LittleCMS's optimised transform of the same profiles on the
// same pixels.
#include "Conditions.h"
#include "ProfileWriter.h"

#include "Win/platform/WinVEKLinkerImp.h"
#include "colour/VEKLinker.h"

#include <benchmark/benchmark.h>

#include <lcms2.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A program folder of the benchmark's own, the engine and profiles in it.
class BenchFolder {
public:
    BenchFolder() {
        std::string pattern = (fs::temp_directory_path() / "vek-bench-XXXXXX").string();
        root_ = ::mkdtemp(pattern.data());
        fs::create_directories(program() / "VEK");
        fs::copy_file(VARONYX_VEK_ENGINE, program() / "VEK" / "ZelAPIVEK.so");
        write(root_ / "Color" / "Profiles" / "Source" / "Short Run Color",
              profile_maker::make_output_profile(profile_maker::short_run_condition(),
                                                 {"Short Run Color", {}, {}}));
        write(root_ / "Color" / "Profiles" / "Destination" / "Bond Paper",
              profile_maker::make_output_profile(profile_maker::press_condition(L"NormalBond"),
                                                 {"Bond Paper", {}, {}}));
        ::setenv("VARONYX_HOME", program().c_str(), 1);
    }
    ~BenchFolder() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    fs::path program() const { return root_ / "program"; }
    fs::path profile(const char* folder, const char* name) const {
        return root_ / "Color" / "Profiles" / folder / name;
    }
    void empty_cache() const { fs::remove_all(program() / "VEK" / "Cached Links"); }

private:
    static void write(const fs::path& path, const std::vector<uint8_t>& bytes) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    fs::path root_;
};

const BenchFolder& folder() {
    static const BenchFolder instance;
    return instance;
}

const std::vector<std::wstring> proof = {L"Short Run Color", L"Bond Paper"};
constexpr int intent = INTENT_RELATIVE_COLORIMETRIC;

// An A4 page at 300 dpi: smooth tints with a little texture, as a page's
// raster mostly is.
constexpr int page_width = 2480, page_height = 3508;
const std::vector<uint8_t>& page() {
    static const std::vector<uint8_t> pixels = [] {
        std::vector<uint8_t> p(size_t(page_width) * page_height * 4);
        for (int y = 0; y < page_height; ++y)
            for (int x = 0; x < page_width; ++x) {
                uint8_t* px = &p[(size_t(y) * page_width + x) * 4];
                px[0] = uint8_t(x * 255 / page_width);
                px[1] = uint8_t(y * 255 / page_height);
                px[2] = uint8_t(((x / 40) ^ (y / 40)) * 7);
                px[3] = uint8_t((x + y) % 97 < 20 ? 200 : 0);
            }
        return p;
    }();
    return pixels;
}

struct Engine {
    Engine() { linker.implementation = &binding; }
    WinVEKLinkerImp binding;
    VEKLinker linker;
};

void BM_CreateLinkCold(benchmark::State& state) {
    folder();
    Engine engine;
    for (auto _ : state) {
        state.PauseTiming();
        folder().empty_cache();
        state.ResumeTiming();
        if (engine.linker.create_link(proof, intent, nullptr) != 0)
            state.SkipWithError("no link");
    }
}
BENCHMARK(BM_CreateLinkCold)->Unit(benchmark::kMillisecond);

void BM_CreateLinkCached(benchmark::State& state) {
    folder();
    Engine engine;
    engine.linker.create_link(proof, intent, nullptr);
    for (auto _ : state)
        if (engine.linker.create_link(proof, intent, nullptr) != 0)
            state.SkipWithError("no link");
}
BENCHMARK(BM_CreateLinkCached)->Unit(benchmark::kMillisecond);

void BM_PageThroughTheEngine(benchmark::State& state) {
    folder();
    Engine engine;
    engine.linker.create_link(proof, intent, nullptr);
    std::vector<uint8_t> out(page().size());
    const int pixels = page_width * page_height;
    // The link makes its 8-bit transform at its first conversion, as
    // LittleCMS makes its own before the loop below.
    engine.linker.transform_colors_8(page().data(), out.data(), 1, 4, 4);
    for (auto _ : state)
        if (!engine.linker.transform_colors_8(page().data(), out.data(), pixels, 4, 4))
            state.SkipWithError("not converted");
    state.SetItemsProcessed(state.iterations() * pixels);
}
BENCHMARK(BM_PageThroughTheEngine)->Unit(benchmark::kMillisecond);

void BM_PageThroughLittleCMS(benchmark::State& state) {
    cmsHPROFILE profiles[2] = {
        cmsOpenProfileFromFile(folder().profile("Source", "Short Run Color").c_str(), "r"),
        cmsOpenProfileFromFile(folder().profile("Destination", "Bond Paper").c_str(), "r"),
    };
    cmsHTRANSFORM transform =
        cmsCreateMultiprofileTransform(profiles, 2, TYPE_CMYK_8, TYPE_CMYK_8, intent, 0);
    std::vector<uint8_t> out(page().size());
    const int pixels = page_width * page_height;
    for (auto _ : state)
        cmsDoTransform(transform, page().data(), out.data(), cmsUInt32Number(pixels));
    state.SetItemsProcessed(state.iterations() * pixels);
    cmsDeleteTransform(transform);
    cmsCloseProfile(profiles[0]);
    cmsCloseProfile(profiles[1]);
}
BENCHMARK(BM_PageThroughLittleCMS)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
