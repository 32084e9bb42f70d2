// The whole road for a batch, against Ghostscript alone: four manuals from
// Debian's documentation packages (the three LittleCMS manuals of
// liblcms2-dev, the CRC guide of zlib1g-dev; 326 pages), turned into
// PostScript by Ghostscript's ps2write at set-up and dropped into the hot
// folder of the running server's core at once, a batch large enough that
// the hot folder's settle time and the first job's start weigh little;
// timed from the drop to the last TIFF page in the virtual press's output
// folder. Ghostscript's library renders the same files at the press's
// resolution (400 dpi) by its raw 8-bit CMYK device, which writes every row
// out (to /dev/null): the RIP's floor, and the anchor.
//
// The road runs with the settings a hot folder's jobs get by default
// (BatchRoad), with a CMYK device link on every page (BatchRoadWithLink:
// the default media's link when the defaults have one, as the press's
// defaults do, else the first in the colour folder's device links), and
// with no link (BatchRoadWithoutLink), which shows what the link stage
// costs; cmyk_link says whether the jobs carried one. Besides pages per
// second, each reports:
//   settle_s      the drop until the first job is in the list (the hot
//                 folder waits for its files to settle)
//   first_page_s  the first job in the list until the first page is in the
//                 output folder: the first page's latency after the settle
//
//   build/release/bench/batch_bench --benchmark_repetitions=5
//   --benchmark_report_aggregates_only=true

#include "RoadBed.h"

#include "jobs/JobSettings.h"
#include "platform/Unicode.h"
#include "support/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ghostscript/iapi.h>
#include <ghostscript/ierrors.h>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>
#include <zlib.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The manuals, each a file or every *.pdf.gz of a folder, in name order.
// (Ghostscript's colour-management manual is not among them: its first
// pages RIP as RGB, which the press's media have no conversion file for.)
constexpr const char* manuals[] = {
    "/usr/share/doc/liblcms2-dev",
    "/usr/share/doc/zlib1g-dev/crc-doc.1.0.pdf.gz",
};
constexpr int resolution = 400;
constexpr const char* paper = "letter";
constexpr auto server_tickle_period = 1000ms;
constexpr auto road_limit = 300s;

int quiet(void*, const char*, int length) {
    return length;
}

bool run_ghostscript(const std::vector<std::string>& args) {
    void* instance = nullptr;
    if (gsapi_new_instance(&instance, nullptr) < 0)
        return false;
    gsapi_set_stdio(instance, nullptr, quiet, quiet);
    std::vector<const char*> argv{"gs"};
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    const int code =
        gsapi_init_with_args(instance, int(argv.size()), const_cast<char**>(argv.data()));
    gsapi_exit(instance);
    gsapi_delete_instance(instance);
    return code >= 0 || code == gs_error_Quit;
}

std::vector<fs::path> manual_files() {
    std::vector<fs::path> files;
    for (const char* name : manuals) {
        std::error_code ec;
        if (fs::is_directory(name, ec)) {
            std::vector<fs::path> in_folder;
            for (const auto& entry : fs::directory_iterator(name, ec))
                if (entry.path().string().ends_with(".pdf.gz"))
                    in_folder.push_back(entry.path());
            std::sort(in_folder.begin(), in_folder.end());
            files.insert(files.end(), in_folder.begin(), in_folder.end());
        } else if (fs::exists(name, ec)) {
            files.emplace_back(name);
        }
    }
    return files;
}

// A gzip-packed file unpacked to to; false when it cannot be.
bool gunzip(const fs::path& from, const fs::path& to) {
    gzFile in = gzopen(from.c_str(), "rb");
    if (in == nullptr)
        return false;
    std::ofstream out(to, std::ios::binary);
    char buffer[65536];
    int got = 0;
    while ((got = gzread(in, buffer, sizeof buffer)) > 0)
        out.write(buffer, got);
    gzclose(in);
    return got == 0 && bool(out.flush());
}

struct Document {
    std::string name;
    std::string contents;
    int pages = 0;
};

// The batch, made once: each manual as PostScript.
const std::vector<Document>& batch() {
    static const std::vector<Document> made = [] {
        std::vector<Document> documents;
        const fs::path work =
            fs::temp_directory_path() / ("batch-bench-" + std::to_string(getpid()));
        fs::create_directories(work);
        for (const fs::path& manual : manual_files()) {
            fs::path pdf = manual;
            if (manual.extension() == ".gz") {
                pdf = work / manual.stem();
                if (!gunzip(manual, pdf))
                    continue;
            }
            const fs::path ps = work / "made.ps";
            if (!run_ghostscript({"-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=ps2write",
                                  "-sOutputFile=" + ps.string(), pdf.string()}))
                continue;
            Document document;
            document.name = pdf.stem().string() + ".ps";
            std::ifstream in(ps, std::ios::binary);
            document.contents.assign(std::istreambuf_iterator<char>(in), {});
            // ps2write marks every page it writes.
            for (size_t at = 0;
                 (at = document.contents.find("\n%%Page: ", at)) != std::string::npos; ++at)
                ++document.pages;
            if (document.pages > 0)
                documents.push_back(std::move(document));
        }
        std::error_code ec;
        fs::remove_all(work, ec);
        return documents;
    }();
    return made;
}

int batch_pages() {
    int pages = 0;
    for (const Document& document : batch())
        pages += document.pages;
    return pages;
}

void report_pages(benchmark::State& state) {
    state.counters["pages_per_second"] =
        benchmark::Counter(double(state.iterations() * batch_pages()), benchmark::Counter::kIsRate);
    state.counters["pages"] = batch_pages();
}

// --- Ghostscript alone --------------------------------------------------------

void GhostscriptAlone(benchmark::State& state) {
    if (batch().empty()) {
        state.SkipWithError("no manuals to render (are the documentation packages installed?)");
        return;
    }
    void* instance = nullptr;
    if (gsapi_new_instance(&instance, nullptr) < 0) {
        state.SkipWithError("Ghostscript does not start");
        return;
    }
    gsapi_set_stdio(instance, nullptr, quiet, quiet);
    const std::string dpi = "-r" + std::to_string(resolution);
    const std::string size = "-sPAPERSIZE=" + std::string(paper);
    const char* args[] = {"gs",        "-dSAFER",          "-dNOPAUSE",
                          "-dQUIET",   "-sDEVICE=bitcmyk", "-dGrayValues=256",
                          dpi.c_str(), size.c_str(),       "-sOutputFile=/dev/null"};
    if (gsapi_init_with_args(instance, int(std::size(args)), const_cast<char**>(args)) < 0) {
        state.SkipWithError("Ghostscript does not start");
        return;
    }
    for (auto _ : state)
        for (const Document& document : batch()) {
            int exit_code = 0;
            gsapi_run_string_begin(instance, 0, &exit_code);
            for (size_t at = 0; at < document.contents.size(); at += 65536)
                gsapi_run_string_continue(
                    instance, document.contents.data() + at,
                    unsigned(std::min<size_t>(65536, document.contents.size() - at)), 0,
                    &exit_code);
            gsapi_run_string_end(instance, 0, &exit_code);
        }
    report_pages(state);
    gsapi_exit(instance);
    gsapi_delete_instance(instance);
}

// --- the road -------------------------------------------------------------------

double seconds(road_bench::Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

void run_batch(benchmark::State& state,
               const std::function<void(JobSettings&, const fs::path&)>& adjust) {
    if (batch().empty()) {
        state.SkipWithError("no manuals to print (are the documentation packages installed?)");
        return;
    }
    bool linked = false;
    std::optional<road_bench::RoadBed> bed;
    try {
        bed.emplace(L"Didav DUD 11x0", "DUD11x0", server_tickle_period,
                    [&](JobSettings& settings, const fs::path& colour) {
                        if (adjust)
                            adjust(settings, colour);
                        linked = !settings.cmyk_link.empty();
                    });
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    std::vector<std::pair<std::string, std::string>> files;
    const size_t pages = size_t(batch_pages());
    double settle = 0, first_page = 0;
    int64_t round = 0;
    for (auto _ : state) {
        ++round;
        files.clear();
        for (const Document& document : batch())
            files.emplace_back(std::to_string(round) + " " + document.name, document.contents);
        const auto dropped = bed->drop_all(files);
        const auto first = bed->wait_for_pages(1, road_limit);
        const auto last = first ? bed->wait_for_pages(pages, road_limit) : std::nullopt;
        if (!last || !bed->wait_until_queue_empty(road_limit)) {
            std::ostringstream errors;
            for (const std::wstring& line : bed->error_lines())
                errors << platform::to_utf8(line) << "\n";
            std::cerr << errors.str();
            state.SkipWithError("the batch did not come out of the road");
            break;
        }
        state.SetIterationTime(seconds(*last - dropped));
        if (const auto listed = bed->take_first_listed()) {
            settle += seconds(*listed - dropped);
            first_page += seconds(*first - *listed);
        }
        for (const fs::path& page : bed->printed_pages())
            fs::remove(page);
    }
    report_pages(state);
    const auto per_batch = benchmark::Counter::kAvgIterations;
    state.counters["settle_s"] = benchmark::Counter(settle, per_batch);
    state.counters["first_page_s"] = benchmark::Counter(first_page, per_batch);
    state.counters["cmyk_link"] = linked ? 1 : 0;
}

void BatchRoad(benchmark::State& state) {
    run_batch(state, {});
}

void BatchRoadWithLink(benchmark::State& state) {
    run_batch(state, [](JobSettings& settings, const fs::path& colour) {
        if (!settings.cmyk_link.empty())
            return;
        std::vector<fs::path> links;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(colour / "ICCDeviceLinks", ec))
            links.push_back(entry.path());
        std::sort(links.begin(), links.end());
        if (!links.empty())
            settings.set_cmyk_link(links.front().wstring());
    });
}

void BatchRoadWithoutLink(benchmark::State& state) {
    run_batch(state, [](JobSettings& settings, const fs::path&) {
        settings.set_cmyk_link(std::wstring());
    });
}

} // namespace

BENCHMARK(GhostscriptAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5);
BENCHMARK(BatchRoad)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BatchRoadWithLink)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BatchRoadWithoutLink)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

int main(int argc, char** argv) {
    return bench_support::run_with_ratios(argc, argv, "pages_per_second", "GhostscriptAlone");
}
