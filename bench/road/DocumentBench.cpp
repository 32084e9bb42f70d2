// The whole road for documents from outside, one job at a time on an idle
// server, against Ghostscript alone on the same file. The documents are
// made from Debian packages at build time (gather-documents.sh: a manual as
// PDF and as the PostScript the PDF converter makes of it, a manual page set
// by groff, a gnuplot surface, a photograph as PostScript and as PDF), each
// the file its users would drop, dropped into the hot folder of the running
// server's core and timed to its last TIFF page in the virtual press's
// output folder. Ghostscript's library renders
// the same file, PDF or PostScript as it stands, at the press's resolution
// (400 dpi) by its raw 8-bit CMYK device, which writes every row out (to
// /dev/null): the RIP's floor, and each document's anchor.
//
// Road/<document> is given as a fraction of GhostscriptAlone/<document>;
// Road/all-documents drops every document at once, a batch whose jobs are
// RIP'ed while the ones before them print, against Ghostscript alone
// rendering them one after another (GhostscriptAlone/all-documents).
// The server prints each document once before it is timed, so that what is
// measured is an idle server's job, not its start. Besides pages per
// second, the road reports, in seconds a job:
//   settle_s      the drop until the (first) job is in the list (the hot folder
//                 waits for its file to settle)
//   first_page_s  the drop until the first page is in the output folder
//
//   build/release/bench/document_bench --benchmark_repetitions=5
//   --benchmark_report_aggregates_only=true

#include "RoadBed.h"

#include "platform/Unicode.h"
#include "support/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <ghostscript/iapi.h>
#include <ghostscript/ierrors.h>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int resolution = 400;
constexpr const char* paper = "letter";
constexpr auto server_tickle_period = 1000ms;
constexpr auto road_limit = 300s;
constexpr int timed_jobs = 1;

struct Document {
    std::string name;
    std::string contents;
    int pages = 0;
};

std::string printed;
int keep(void*, const char* text, int length) {
    printed.append(text, size_t(length));
    return length;
}
int quiet(void*, const char*, int length) {
    return length;
}

// Ghostscript's library at the press's resolution, each page's size in
// pixels printed as it is shipped out; null when it does not start.
void* start_ghostscript(const char* device, const fs::path& readable) {
    void* instance = nullptr;
    if (gsapi_new_instance(&instance, nullptr) < 0)
        return nullptr;
    gsapi_set_stdio(instance, nullptr, keep, quiet);
    const std::string dpi = "-r" + std::to_string(resolution);
    const std::string size = "-sPAPERSIZE=" + std::string(paper);
    const std::string device_arg = "-sDEVICE=" + std::string(device);
    const std::string permit = "--permit-file-read=" + readable.string() + "/";
    std::vector<const char*> args = {"gs",         "-dSAFER",          "-dNOPAUSE",
                                     "-dQUIET",    device_arg.c_str(), dpi.c_str(),
                                     size.c_str(), permit.c_str(),     "-sOutputFile=/dev/null"};
    // The raw CMYK device writes a byte a colourant, as the press's pages are.
    if (std::string_view(device) == "bitcmyk")
        args.push_back("-dGrayValues=256");
    int exit_code = 0;
    if (gsapi_init_with_args(instance, int(args.size()), const_cast<char**>(args.data())) < 0 ||
        gsapi_run_string(
            instance,
            "<< /EndPage { exch pop 2 ne dup { currentpagedevice /HWSize get == flush } "
            "if } bind >> setpagedevice\n",
            0, &exit_code) < 0) {
        gsapi_exit(instance);
        gsapi_delete_instance(instance);
        return nullptr;
    }
    return instance;
}

void stop_ghostscript(void* instance) {
    gsapi_exit(instance);
    gsapi_delete_instance(instance);
}

// Runs the file, PDF or PostScript; the pages it shipped out.
int run_file(void* instance, const fs::path& file) {
    printed.clear();
    std::string escaped;
    for (char c : file.string()) {
        if (c == '(' || c == ')' || c == '\\')
            escaped += '\\';
        escaped += c;
    }
    int exit_code = 0;
    gsapi_run_string(instance, ("(" + escaped + ") run\n").c_str(), 0, &exit_code);
    std::istringstream lines(printed);
    std::string line;
    int pages = 0;
    while (std::getline(lines, line))
        if (line.starts_with('['))
            ++pages;
    return pages;
}

const fs::path folder(VARONYX_BENCH_DOCUMENTS);

// The documents gathered at build time, in name order, with their pages as
// Ghostscript counts them.
const std::vector<Document>& documents() {
    static const std::vector<Document> gathered = [] {
        std::vector<Document> found;
        std::vector<fs::path> files;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(folder, ec))
            if (entry.path().extension() == ".ps" || entry.path().extension() == ".pdf")
                files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        void* counter = start_ghostscript("nullpage", folder);
        if (counter == nullptr)
            return found;
        for (const fs::path& file : files) {
            Document document{file.filename().string(), {}, run_file(counter, file)};
            std::ifstream in(file, std::ios::binary);
            document.contents.assign(std::istreambuf_iterator<char>(in), {});
            if (document.pages > 0)
                found.push_back(std::move(document));
        }
        stop_ghostscript(counter);
        return found;
    }();
    return gathered;
}

// What one benchmark prints: one document, or all of them at once.
using Documents = std::vector<Document>;

int pages_of(const Documents& set) {
    int pages = 0;
    for (const Document& document : set)
        pages += document.pages;
    return pages;
}

void report_pages(benchmark::State& state, const Documents& set) {
    state.counters["pages_per_second"] =
        benchmark::Counter(double(state.iterations() * pages_of(set)), benchmark::Counter::kIsRate);
    state.counters["pages"] = pages_of(set);
}

double seconds(road_bench::Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

void GhostscriptAlone(benchmark::State& state, const Documents& set) {
    void* instance = start_ghostscript("bitcmyk", folder);
    if (instance == nullptr) {
        state.SkipWithError("Ghostscript does not start");
        return;
    }
    for (auto _ : state)
        for (const Document& document : set)
            if (run_file(instance, folder / document.name) != document.pages) {
                state.SkipWithError("Ghostscript did not render the pages");
                break;
            }
    report_pages(state, set);
    stop_ghostscript(instance);
}

void Road(benchmark::State& state, const Documents& set) {
    std::optional<road_bench::RoadBed> bed;
    try {
        bed.emplace(L"Didav DUD 11x0", "DUD11x0", server_tickle_period);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    const size_t pages = size_t(pages_of(set));
    // A job a document, dropped at once, from the drop to the last page and
    // the last job's leaving the list; the drop and the first and last
    // pages' times.
    int64_t round = 0;
    const auto print = [&]() -> std::optional<std::array<road_bench::Clock::time_point, 3>> {
        std::vector<std::pair<std::string, std::string>> files;
        ++round;
        for (const Document& document : set)
            files.emplace_back(std::to_string(round) + " " + document.name, document.contents);
        const auto dropped = bed->drop_all(files);
        const auto first = bed->wait_for_pages(1, road_limit);
        const auto last = first ? bed->wait_for_pages(pages, road_limit) : std::nullopt;
        if (!last || !bed->wait_until_queue_empty(road_limit)) {
            for (const std::wstring& line : bed->error_lines())
                std::cerr << platform::to_utf8(line) << "\n";
            return std::nullopt;
        }
        for (const fs::path& page : bed->printed_pages())
            fs::remove(page);
        return std::array{dropped, *first, *last};
    };
    if (!print()) {
        state.SkipWithError("the document did not come out of the road");
        return;
    }
    bed->take_timelines();
    double settle = 0, first_page = 0;
    for (auto _ : state) {
        const auto times = print();
        if (!times) {
            state.SkipWithError("the document did not come out of the road");
            break;
        }
        const auto [dropped, first, last] = *times;
        state.SetIterationTime(seconds(last - dropped));
        first_page += seconds(first - dropped);
        // The settle of the first job in the list.
        if (const auto listed = bed->take_first_listed())
            settle += seconds(*listed - dropped);
    }
    report_pages(state, set);
    const auto per_job = benchmark::Counter::kAvgIterations;
    state.counters["settle_s"] = benchmark::Counter(settle, per_job);
    state.counters["first_page_s"] = benchmark::Counter(first_page, per_job);
}

} // namespace

int main(int argc, char** argv) {
    if (documents().empty())
        std::cerr << "no documents in " << folder
                  << " (gather-documents.sh makes them at build time)\n";
    std::vector<std::pair<std::string, Documents>> sets;
    for (const Document& document : documents())
        sets.emplace_back(document.name, Documents{document});
    if (documents().size() > 1)
        sets.emplace_back("all-documents", documents());
    for (const auto& [name, set] : sets) {
        benchmark::RegisterBenchmark(("GhostscriptAlone/" + name).c_str(), GhostscriptAlone, set)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(2);
        benchmark::RegisterBenchmark(("Road/" + name).c_str(), Road, set)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(timed_jobs);
    }
    return bench_support::run_with_ratios(argc, argv, "pages_per_second", "GhostscriptAlone");
}
