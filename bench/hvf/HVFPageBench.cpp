// What storing pages as HVF page files and reading them back costs beside
// rendering them. Four pages of Ghostscript's colour-management manual
// (pages 19 to 22, turned into PostScript by ps2write at set-up) are
// rendered by Ghostscript's library into its display device at the press's
// 400 dpi in 8-bit CMYK, US Letter (RenderPages, the anchor); the rendered
// pages, kept in memory, are stored by the page-store stage on its own
// thread as the colour stage hands it lines, in bands (StorePages); and the
// stored files are read back strip by strip, decoded, as the virtual press
// reads them (ReadPages). A ratio above 1 is how many times faster than
// rendering the step runs.
//
//   build/release/bench/hvf_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include "foundation/HvObject.h"
#include "foundation/ImageMessages.h"
#include "foundation/JobMessages.h"
#include "foundation/LineBands.h"
#include "foundation/MessageQueue.h"
#include "foundation/PageMessages.h"
#include "foundation/StageMessages.h"
#include "foundation/TextCatalogue.h"
#include "hvf/HVFWriter.h"
#include "printers/HvPage.h"

#include "support/FakeJobInfo.h"
#include "support/RatioReporter.h"
#include "support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ghostscript/gdevdsp.h>
#include <ghostscript/iapi.h>
#include <ghostscript/ierrors.h>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Produces page images with Ghostscript once, then times rendering, storing and reading as
// separate benchmarks that share this data. document() supplies the PostScript, and
// rendered_pages() runs it through a Renderer whose display callbacks copy the finished pages into
// memory. store() feeds those copies to an HVFWriter stage and waits for its done message;
// ReadPages stores once that way and then times only the reading. The callbacks communicate
// through the global display, so one rendering may run at a time. Each benchmark reports pages per
// second, which main compares with RenderPages.
constexpr const char* manual = "/usr/share/doc/ghostscript/GS9_Color_Management.pdf";
constexpr int first_page = 19;
constexpr int pages_per_document = 4;
constexpr int resolution = 400;

// Serves as Ghostscript's output and error stream. Returning the full length tells it that
// everything was written, while the text is dropped.
int quiet(void*, const char*, int length) {
    return length;
}

// The four pages as PostScript, made once; empty when Ghostscript cannot.
const std::string& document() {
    static const std::string made = [] {
        // The process id in the name keeps two benchmark processes from writing to the same file.
        const fs::path file =
            fs::temp_directory_path() / ("hvf-bench-" + std::to_string(getpid()) + ".ps");
        const std::string first = "-dFirstPage=" + std::to_string(first_page);
        // Both ends are included, so the last page is 19 + 4 - 1 = 22.
        const std::string last =
            "-dLastPage=" + std::to_string(first_page + pages_per_document - 1);
        const std::string output = "-sOutputFile=" + file.string();
        const char* args[] = {"gs",         "-dSAFER",           "-dBATCH",
                              "-dNOPAUSE",  "-sDEVICE=ps2write", first.c_str(),
                              last.c_str(), output.c_str(),      manual};
        void* instance = nullptr;
        std::string contents;
        if (gsapi_new_instance(&instance, nullptr) >= 0) {
            gsapi_set_stdio(instance, nullptr, quiet, quiet);
            const int code =
                gsapi_init_with_args(instance, int(std::size(args)), const_cast<char**>(args));
            // Ends the interpreter before the file is read, as the output device may finish its
            // file only when it is closed. gsapi_exit must also come before the instance is
            // deleted.
            gsapi_exit(instance);
            gsapi_delete_instance(instance);
            // With -dBATCH Ghostscript may end through its quit code, which is negative but means
            // success here.
            if (code >= 0 || code == gs_error_Quit) {
                std::ifstream in(file, std::ios::binary);
                contents.assign(std::istreambuf_iterator<char>(in), {});
            }
        }
        // With an error code remove does not throw, not even when the conversion left no file
        // behind.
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

// Reads every byte it is given.
std::atomic<unsigned> checksum{0};
// Sums one byte in each 64, so a 200-byte buffer is read at offsets 0, 64, 128 and 192. Adding the
// sum to the global atomic makes the reads count as used, so they are not optimised away.
void read_all(const uint8_t* data, size_t bytes) {
    unsigned sum = 0;
    for (size_t i = 0; i < bytes; i += 64)
        sum += data[i];
    checksum += sum;
}

// --- rendering ------------------------------------------------------------------

struct RenderedPage {
    int32_t width = 0, height = 0;
    // Rows follow each other without padding, unlike those of the display buffer. A Letter page at
    // 400 dpi is 3400 x 4400 pixels, that is 13600 bytes a row and 59840000 bytes in all.
    std::vector<uint8_t> pixels; // width x 4 bytes a row
};

// State shared by the callbacks and the benchmarks. The callbacks ignore their handle argument and
// use this one object, so two renderers working at once would overwrite each other's values.
struct Display {
    int width = 0, height = 0, raster = 0;
    unsigned char* image = nullptr;
    int pages = 0;
    // Set while the pages are to be kept.
    std::vector<RenderedPage>* keep = nullptr;
} display;

// Answers the open, preclose, close and sync callbacks, which need no work here; returning 0 lets
// Ghostscript go on.
int on_nothing(void*, void*) {
    return 0;
}
int on_presize(void*, void*, int, int, int, unsigned) {
    return 0;
}
// Notes where the page buffer is and how it is laid out. The memory belongs to Ghostscript and may
// be replaced at the next size change, so the pointer is used only inside on_page.
int on_size(void*, void*, int width, int height, int raster, unsigned, unsigned char* image) {
    display.width = width;
    display.height = height;
    display.raster = raster;
    display.image = image;
    return 0;
}
// Runs when a page is complete, while its pixels are still in the display buffer. The rows are
// read whether or not the page is kept, so the rendering benchmark includes one pass over the
// result.
int on_page(void*, void*, int, int) {
    const size_t row = size_t(display.width) * 4;
    RenderedPage* kept = nullptr;
    if (display.keep != nullptr) {
        kept = &display.keep->emplace_back();
        kept->width = display.width;
        kept->height = display.height;
        kept->pixels.resize(row * size_t(display.height));
    }
    for (int y = 0; y < display.height; ++y) {
        // Source rows are raster bytes apart, which alignment can make more than width * 4; only
        // the pixel bytes are read and copied.
        const uint8_t* line = display.image + size_t(y) * size_t(display.raster);
        read_all(line, row);
        if (kept != nullptr)
            std::memcpy(kept->pixels.data() + size_t(y) * row, line, row);
    }
    ++display.pages;
    return 0;
}
int on_update(void*, void*, int, int, int, int) {
    return 0;
}
// The order is that of Ghostscript's display_callback structure, whose size and version fields let
// it check the layout. The null memory callbacks leave the allocation of the page buffer to
// Ghostscript.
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
// Answers the display device's request for its callback table. The -1 tells Ghostscript that other
// callouts were not handled here.
int on_callout(void*, void*, const char* device, int id, int, void* data) {
    if (device == nullptr || std::strcmp(device, "display") != 0 ||
        id != DISPLAY_CALLOUT_GET_CALLBACK)
        return -1;
    static_cast<gs_display_get_callback_t*>(data)->callback = &callbacks;
    return 0;
}

// Ghostscript's library with its display device, started once.
class Renderer {
public:
    Renderer() {
        if (gsapi_new_instance(&instance_, nullptr) < 0) {
            instance_ = nullptr;
            return;
        }
        gsapi_set_stdio(instance_, nullptr, quiet, quiet);
        // Registered before initialisation, because the display device asks for its callbacks when
        // it is opened.
        gsapi_register_callout(instance_, on_callout, nullptr);
        // Four 8-bit components per pixel in C, M, Y, K byte order with the top row first, so
        // on_page can copy rows in the order in which store() later sends them.
        const std::string format =
            "-dDisplayFormat=" +
            std::to_string(unsigned(DISPLAY_COLORS_CMYK) | unsigned(DISPLAY_ALPHA_NONE) |
                           unsigned(DISPLAY_DEPTH_8) | unsigned(DISPLAY_BIGENDIAN) |
                           unsigned(DISPLAY_TOPFIRST) | unsigned(DISPLAY_ROW_ALIGN_16));
        const std::string dpi = "-r" + std::to_string(resolution);
        // There is no -dBATCH here: the interpreter has to stay alive after initialisation to take
        // jobs from render().
        const char* args[] = {"gs",        "-dSAFER",           "-dNOPAUSE",
                              "-dQUIET",   "-sDEVICE=display",  format.c_str(),
                              dpi.c_str(), "-sPAPERSIZE=letter"};
        started_ =
            gsapi_init_with_args(instance_, int(std::size(args)), const_cast<char**>(args)) >= 0;
    }
    ~Renderer() {
        if (instance_ != nullptr) {
            gsapi_exit(instance_);
            gsapi_delete_instance(instance_);
        }
    }
    bool started() const { return started_; }
    // Feeds a whole job to the running interpreter and may be called again for the next one.
    // Return codes are not looked at; callers notice a failed job by the number of pages that
    // arrived.
    void render(const std::string& job) {
        int exit_code = 0;
        gsapi_run_string_begin(instance_, 0, &exit_code);
        for (size_t at = 0; at < job.size(); at += 65536)
            gsapi_run_string_continue(instance_, job.data() + at,
                                      unsigned(std::min<size_t>(65536, job.size() - at)), 0,
                                      &exit_code);
        gsapi_run_string_end(instance_, 0, &exit_code);
    }

private:
    void* instance_ = nullptr;
    bool started_ = false;
};

// The rendered pages, made once.
const std::vector<RenderedPage>& rendered_pages() {
    // Stays empty when Ghostscript does not start or there is no document, so users check the page
    // count. The renderer is local and shuts down before the pages are returned, leaving only the
    // copies in memory.
    static const std::vector<RenderedPage> pages = [] {
        std::vector<RenderedPage> kept;
        Renderer renderer;
        if (!renderer.started() || document().empty())
            return kept;
        // Copying is switched on for this one rendering only, so RenderPages does not pay for it.
        // The pointer is cleared afterwards because it refers to a local vector.
        display.keep = &kept;
        renderer.render(document());
        display.keep = nullptr;
        return kept;
    }();
    return pages;
}

void RenderPages(benchmark::State& state) {
    const std::string& job = document();
    Renderer renderer;
    if (job.empty() || !renderer.started()) {
        state.SkipWithError("Ghostscript cannot render the manual (is it installed?)");
        return;
    }
    // Reset because the counter is global: rendered_pages() and earlier runs of this benchmark
    // also add to it.
    display.pages = 0;
    for (auto _ : state)
        renderer.render(job);
    // Three iterations, for example, must have delivered 3 * 4 = 12 pages. This is where a job
    // that failed inside render() shows up.
    if (display.pages != int(state.iterations()) * pages_per_document)
        state.SkipWithError("Ghostscript did not render the pages");
    report_pages(state);
    state.counters["width"] = display.width;
    state.counters["height"] = display.height;
}

// --- storing and reading --------------------------------------------------------

// Stores the pages into folder through a page-store stage of its own, as
// the colour stage hands it lines; false when the stage reports a failure.
bool store(const std::vector<RenderedPage>& pages, const fs::path& folder) {
    auto job = InterfacePtr<HvObject<test_support::FakeJobInfo>>(
        new HvObject<test_support::FakeJobInfo>(), false);
    job->job_id = 17;
    InterfacePtr<HVFWriter> writer(new HvObject<HVFWriter>(), false);
    writer->set_id(5);
    writer->init(job.get(), folder.wstring(), false, false);
    // The pipeline's queue ahead of the stage; the others never fill.
    InterfacePtr<MessageQueue> source(new HvObject<MessageQueue>(40), false);
    // These two queues are drained only after the whole job has been sent, so they need room for
    // everything the stage may put there. Four pages of 4400 lines are 17600 messages if each line
    // is passed on, well below 65536.
    InterfacePtr<MessageQueue> reports(new HvObject<MessageQueue>(1 << 16), false);
    InterfacePtr<MessageQueue> next(new HvObject<MessageQueue>(1 << 16), false);
    writer->start(reports.get(), source.get(), next.get());
    LineBandSender lines;
    lines.send(source.get(), new JobBeginMessage(1, 17, L"job"));
    int32_t number = 0;
    for (const RenderedPage& page : pages) {
        PageGeometry geometry;
        geometry.pixels_per_line = page.width;
        geometry.lines = page.height;
        geometry.x_resolution = geometry.y_resolution = resolution;
        lines.send(source.get(),
                   new PageBeginMessage(geometry, ++number, L"", 1, page_colour_cmyk));
        const size_t row = size_t(page.width) * 4;
        for (int32_t y = 0; y < page.height; ++y) {
            // Each line gets a buffer of its own that moves into the message, so the pages in
            // memory stay unchanged for the next iteration. This allocation and copy are part of
            // the measured storing time.
            ImageData::Buffer buffer(new uint8_t[row]);
            std::memcpy(buffer.get(), page.pixels.data() + size_t(y) * row, row);
            auto* line = new ImageLineMessage(page.width);
            line->put_cmyk(std::move(buffer));
            lines.send(source.get(), line);
        }
        lines.send(source.get(), new PageEndMessage(1));
    }
    lines.send(source.get(), new JobEndMessage(1, true));
    // Whatever the sender still holds back must reach the queue before the wait below, or the
    // stage would not see the end of the job.
    lines.flush();
    bool failed = false;
    // A failure is remembered but does not end the wait: only the done message does, so that the
    // stage is not abandoned while its thread is still working on the queues.
    for (;;) {
        std::unique_ptr<Message> report(reports->get());
        failed = failed || dynamic_cast<ExceptionMessage*>(report.get()) != nullptr;
        if (dynamic_cast<DoneMessage*>(report.get()) != nullptr)
            break;
    }
    // A message taken from a queue belongs to the taker, so those the stage passed on are deleted
    // here.
    while (next->has_messages())
        delete next->get();
    return !failed;
}

// Collects the paths first, so that a caller can delete the files without disturbing a directory
// iteration. The order of the paths is unspecified.
std::vector<fs::path> files_in(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files.push_back(entry.path());
    return files;
}

bool open_catalogue() {
    return open_text_catalogue((fs::path(VARONYX_PROGRAM_DIR) / "Strings.ENGLISH").wstring());
}

void StorePages(benchmark::State& state) {
    // The first call renders the pages, which happens here, before the timed loop.
    const std::vector<RenderedPage>& pages = rendered_pages();
    if (pages.size() != pages_per_document || !open_catalogue()) {
        state.SkipWithError("no pages to store");
        return;
    }
    test_support::TempFolder folder;
    for (auto _ : state) {
        if (!store(pages, folder.path())) {
            state.SkipWithError("the page store failed");
            break;
        }
        // Deleting the files is not part of storing, so the clock stops for it. Each iteration
        // then starts with an empty folder.
        state.PauseTiming();
        for (const fs::path& file : files_in(folder.path()))
            fs::remove(file);
        state.ResumeTiming();
    }
    report_pages(state);
}

void ReadPages(benchmark::State& state) {
    const std::vector<RenderedPage>& pages = rendered_pages();
    test_support::TempFolder folder;
    // Stores the pages once, untimed; the loop reads the same files again in each iteration.
    if (pages.size() != pages_per_document || !open_catalogue() || !store(pages, folder.path())) {
        state.SkipWithError("no pages to read");
        return;
    }
    const std::vector<fs::path> files = files_in(folder.path());
    int64_t bytes = 0;
    for (const fs::path& file : files)
        bytes += int64_t(fs::file_size(file));
    std::vector<uint8_t> rows;
    for (auto _ : state) {
        for (const fs::path& file : files) {
            // A new page object for each file puts the cost of opening into the measured time.
            InterfacePtr<HvObject<HvPage>> page(new HvObject<HvPage>(), false);
            if (!page->Open(file.wstring().c_str())) {
                state.SkipWithError("a stored page does not open");
                return;
            }
            int32_t width = 0, height = 0;
            page->GetSize(&width, &height);
            for (int32_t strip = 0; strip < page->GetStripCount(); ++strip) {
                int32_t lines = 0;
                page->GetStripSize(0, strip, &lines, nullptr);
                // Strips can differ in height, so the buffer is fitted to each one: lines * width
                // pixels of four bytes. The vector keeps its capacity, so it soon stops
                // allocating.
                rows.resize(size_t(lines) * size_t(width) * 4);
                if (!page->ReadDecodedStrip(strip, rows.data())) {
                    state.SkipWithError("a strip does not read");
                    return;
                }
                read_all(rows.data(), rows.size());
            }
        }
    }
    report_pages(state);
    // The mean size of a stored file in units of 10^6 bytes.
    state.counters["file_MB"] = double(bytes) / double(files.size()) / 1e6;
}

} // namespace

// Real time is measured because StorePages does its work on the stage's thread, which the CPU time
// of the calling thread would leave out.
BENCHMARK(RenderPages)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(StorePages)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(ReadPages)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

int main(int argc, char** argv) {
    return bench_support::run_with_ratios(argc, argv, "pages_per_second", "RenderPages");
}
