// The whole road of a job against Ghostscript alone: eight real pages (pages
// 19 to 26 of Ghostscript's colour-management manual, turned into PostScript
// by Ghostscript's ps2write at set-up) dropped into a hot folder of the
// running server's core, spooled, RIP'ed, colour-managed, stored as HVF pages
// and printed by the virtual press, timed from the drop to the last TIFF page
// in the press's output folder; and the same file rendered by Ghostscript's
// library in this process at the press's resolution (400 dpi) by its raw
// 8-bit CMYK device, which writes every row out (to /dev/null). Both report
// the pages' size in pixels, so a mismatch of paper shows.
//
// The Scheduler is tickled as the queue view's timer tickles it: a second
// after each answer. Besides pages per second, the road reports where its
// time went, in seconds a job, from the job list's state changes:
//   settle_s      drop until the job is in the list (the hot folder waits
//                 for the file to settle, then submits it)
//   to_rip_s      in the list until the RIP runs (spooling, the wait for a
//                 tickle that starts the RIP)
//   rip_s         the RIP: interpreter, colour stage, HVF pages (with
//                 print-while-RIP, up to the last page)
//   to_print_s    RIP'ed until the print pipeline runs (a tickle's start)
//   print_s       printing until the last page is in the output folder
//                 (reading the HVF pages, writing the TIFF pages)
//   page_done_s   last page until the job leaves the list (the press's
//                 report, found by a tickle's poll); not in the road's time
// A step the job skips adds its time to the next one.
//
//   build/release/bench/road_bench
//   build/release/bench/road_bench --benchmark_filter=Road  (the road alone)

#include "RoadBed.h"

#include "platform/Unicode.h"
#include "support/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ghostscript/iapi.h>
#include <ghostscript/ierrors.h>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <tiffio.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* manual = "/usr/share/doc/ghostscript/GS9_Color_Management.pdf";
constexpr int first_page = 19;
constexpr int pages_per_document = 8;
// The virtual press's resolution and paper, its PPD's defaults.
constexpr int resolution = 400;
constexpr const char* paper = "letter";
// The queue view's tickle timer: the next tickle a second after an answer.
constexpr auto server_tickle_period = 1000ms;
constexpr auto road_limit = 300s;

int quiet(void*, const char*, int length) {
    return length;
}

// Runs Ghostscript's library with args, and ends it unless kept asks for
// the instance; false when it fails.
bool run_ghostscript(std::initializer_list<std::string> args, void** kept = nullptr) {
    void* instance = nullptr;
    if (gsapi_new_instance(&instance, nullptr) < 0)
        return false;
    gsapi_set_stdio(instance, nullptr, quiet, quiet);
    std::vector<const char*> argv{"gs"};
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    const int code =
        gsapi_init_with_args(instance, int(argv.size()), const_cast<char**>(argv.data()));
    if (kept != nullptr && code >= 0) {
        *kept = instance;
        return true;
    }
    gsapi_exit(instance);
    gsapi_delete_instance(instance);
    return code >= 0 || code == gs_error_Quit;
}

// The eight pages as PostScript, made once.
const std::string& document() {
    static const std::string made = [] {
        const fs::path file =
            fs::temp_directory_path() / ("road-bench-" + std::to_string(getpid()) + ".ps");
        std::string contents;
        if (run_ghostscript({"-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=ps2write",
                             "-dFirstPage=" + std::to_string(first_page),
                             "-dLastPage=" + std::to_string(first_page + pages_per_document - 1),
                             "-sOutputFile=" + file.string(), manual})) {
            std::ifstream in(file, std::ios::binary);
            contents.assign(std::istreambuf_iterator<char>(in), {});
        }
        std::error_code ec;
        fs::remove(file, ec);
        return contents;
    }();
    return made;
}

void report_pages(benchmark::State& state) {
    state.counters["pages_per_second"] = benchmark::Counter(
        static_cast<double>(state.iterations() * pages_per_document), benchmark::Counter::kIsRate);
}

// --- Ghostscript alone --------------------------------------------------------

// What Ghostscript prints on its standard output.
std::string printed;
int keep(void*, const char* text, int length) {
    printed.append(text, size_t(length));
    return length;
}

void GhostscriptAlone(benchmark::State& state) {
    const std::string& job = document();
    if (job.empty()) {
        state.SkipWithError("Ghostscript cannot make the pages (is its manual installed?)");
        return;
    }
    // The raw 8-bit CMYK raster device: every row of every page is rendered
    // and written out, to nowhere.
    void* instance = nullptr;
    if (!run_ghostscript({"-dSAFER", "-dNOPAUSE", "-dQUIET", "-sDEVICE=bitcmyk", "-dGrayValues=256",
                          "-r" + std::to_string(resolution), "-sPAPERSIZE=" + std::string(paper),
                          "-sOutputFile=/dev/null"},
                         &instance)) {
        state.SkipWithError("Ghostscript does not start");
        return;
    }
    // Each page's size in pixels, as it is shipped out; the job's own page
    // device settings keep this procedure.
    gsapi_set_stdio(instance, nullptr, keep, quiet);
    int exit_code = 0;
    gsapi_run_string(instance,
                     "<< /EndPage { exch pop 2 ne dup { currentpagedevice /HWSize get == flush } "
                     "if } bind >> setpagedevice\n",
                     0, &exit_code);
    printed.clear();
    for (auto _ : state) {
        gsapi_run_string_begin(instance, 0, &exit_code);
        for (size_t at = 0; at < job.size(); at += 65536)
            gsapi_run_string_continue(instance, job.data() + at,
                                      unsigned(std::min<size_t>(65536, job.size() - at)), 0,
                                      &exit_code);
        gsapi_run_string_end(instance, 0, &exit_code);
    }
    // One "[width height]" line a page.
    std::istringstream lines(printed);
    std::string line;
    int64_t pages = 0;
    unsigned width = 0, height = 0;
    while (std::getline(lines, line))
        if (std::sscanf(line.c_str(), "[%u %u]", &width, &height) == 2)
            ++pages;
    if (pages != state.iterations() * pages_per_document)
        state.SkipWithError("Ghostscript did not render the pages");
    report_pages(state);
    state.counters["width"] = width;
    state.counters["height"] = height;
    gsapi_exit(instance);
    gsapi_delete_instance(instance);
}

// --- the road -------------------------------------------------------------------

double seconds(road_bench::Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// A TIFF page's width and height in pixels; zeros when it cannot be read.
std::pair<uint32_t, uint32_t> size_of(const fs::path& page) {
    uint32_t width = 0, height = 0;
    if (TIFF* tiff = TIFFOpen(page.c_str(), "r")) {
        TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
        TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
        TIFFClose(tiff);
    }
    return {width, height};
}

void TheWholeRoad(benchmark::State& state) {
    const std::string& job = document();
    if (job.empty()) {
        state.SkipWithError("Ghostscript cannot make the pages (is its manual installed?)");
        return;
    }
    std::optional<road_bench::RoadBed> bed;
    try {
        bed.emplace(L"Didav DUD 11x0", "DUD11x0", server_tickle_period);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    // The steps of the road, each ending where the job is first seen in one
    // of its states; the last ends with the last page printed.
    struct Step {
        const char* counter;
        std::vector<JobState> ends_in;
        double seconds = 0;
    };
    using namespace job_state;
    Step steps[] = {
        {"to_rip_s",
         {spooling_ripping, spooling_ripping_wants_printer, spooling_ripping_printing, ripping,
          ripping_wants_printer, ripping_printing}},
        {"rip_s", {ripped_wants_printer, waiting_to_print}},
        {"to_print_s", {printing}},
        {"print_s", {}},
    };
    double settle = 0, page_done = 0;
    int64_t round = 0;
    std::pair<uint32_t, uint32_t> page_size;
    for (auto _ : state) {
        const auto dropped = bed->drop("manual " + std::to_string(++round) + ".ps", job);
        const auto printed = bed->wait_for_pages(pages_per_document, road_limit);
        const bool left = printed && bed->wait_until_queue_empty(road_limit);
        if (!left) {
            std::ostringstream errors;
            for (const std::wstring& line : bed->error_lines())
                errors << platform::to_utf8(line) << "\n";
            std::cerr << errors.str();
            state.SkipWithError("the job did not come out of the road");
            break;
        }
        state.SetIterationTime(seconds(*printed - dropped));
        for (const auto& [id, timeline] : bed->take_timelines()) {
            settle += seconds(timeline.added - dropped);
            auto from = timeline.added;
            for (Step& step : steps) {
                const auto end = step.ends_in.empty() ? printed : timeline.first_in(step.ends_in);
                if (end && *end >= from) {
                    step.seconds += seconds(*end - from);
                    from = *end;
                }
            }
            page_done += seconds(*timeline.removed - *printed);
        }
        for (const fs::path& page : bed->printed_pages()) {
            page_size = size_of(page);
            fs::remove(page);
        }
    }
    report_pages(state);
    const auto per_job = benchmark::Counter::kAvgIterations;
    state.counters["settle_s"] = benchmark::Counter(settle, per_job);
    for (const Step& step : steps)
        state.counters[step.counter] = benchmark::Counter(step.seconds, per_job);
    state.counters["page_done_s"] = benchmark::Counter(page_done, per_job);
    state.counters["width"] = page_size.first;
    state.counters["height"] = page_size.second;
}

BENCHMARK(GhostscriptAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5);
BENCHMARK(TheWholeRoad)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    return bench_support::run_with_ratios(argc, argv, "pages_per_second", "GhostscriptAlone");
}
