// The raster filters on a 600 dpi A4 CMYK page (4960 x 7016, 139 MB) against
// one thread copying that page line by line, which is what one pass over the
// page costs in memory. Each filter runs as a stage on its own thread, fed by
// a producer thread and read by the benchmark's thread, as in a pipeline; the
// sharpening filters also run in frame mode, in place on one frame, which is
// their arithmetic alone. Reports pages per second and each one's ratio to
// the copy.
//
//   build/release/bench/rip_bench

#include "foundation/EventGroup.h"
#include "foundation/HvObject.h"
#include "foundation/ImageMessages.h"
#include "foundation/InterfacePtr.h"
#include "foundation/JobMessages.h"
#include "foundation/LineBands.h"
#include "foundation/LineBufferPool.h"
#include "foundation/MessageQueue.h"
#include "foundation/PageMessages.h"
#include "foundation/StageMessages.h"
#include "foundation/StdPoG.h"
#include "rip/raster/AntiAliasFilters.h"
#include "rip/raster/LinesToFramePoG.h"
#include "rip/raster/Sharpeners.h"
#include "rip/raster/ThreeByThreeFilters.h"

#include "support/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

namespace {

constexpr int32_t page_width = 4960;
constexpr int32_t page_lines = 7016;
constexpr size_t line_bytes = static_cast<size_t>(page_width) * 4;
constexpr int32_t queue_capacity = 40; // the default pipeline queue capacity

const std::vector<uint8_t>& page_line(int32_t y) {
    static const std::vector<std::vector<uint8_t>> lines = [] {
        std::vector<std::vector<uint8_t>> l(16, std::vector<uint8_t>(line_bytes));
        for (size_t k = 0; k < l.size(); ++k)
            for (size_t i = 0; i < line_bytes; ++i)
                l[k][i] = static_cast<uint8_t>((i * 31 + k * 97) ^ (i >> 7));
        return l;
    }();
    return lines[static_cast<size_t>(y) % lines.size()];
}

ImageData::Buffer copy_of_line(int32_t y) {
    ImageData::Buffer buffer = line_buffers::take(line_bytes);
    std::memcpy(buffer.get(), page_line(y).data(), line_bytes);
    return buffer;
}

void report_pages(benchmark::State& state) {
    state.counters["pages_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// One pass over the page in memory: every line of a page-sized source copied
// into a page-sized target, so neither fits in a cache.
void SingleThreadCopy(benchmark::State& state) {
    const size_t page_bytes = line_bytes * page_lines;
    std::vector<uint8_t> source(page_bytes);
    for (int32_t y = 0; y < page_lines; ++y)
        std::memcpy(source.data() + line_bytes * static_cast<size_t>(y), page_line(y).data(),
                    line_bytes);
    std::vector<uint8_t> target(page_bytes, 1);
    for (auto _ : state) {
        for (int32_t y = 0; y < page_lines; ++y) {
            const size_t at = line_bytes * static_cast<size_t>(y);
            std::memcpy(target.data() + at, source.data() + at, line_bytes);
        }
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    report_pages(state);
}

// The cost of the stage framework alone: a stage that hands each line on.
class PassThrough : public StdPoG {
public:
    void process() override {
        for (;;) {
            Message* message = next_message(source_.get());
            if (dynamic_cast<ImageLineMessage*>(message) != nullptr)
                send(message);
            else
                handle_message(message);
        }
    }
};

PageBeginMessage* page_begin() {
    return new PageBeginMessage(PageGeometry{page_width, page_lines, 600.0, 600.0, {1, 0}}, 1, L"",
                                1, page_colour_cmyk);
}

// One page through the stage; answers the lines that came out.
template <class Stage>
int32_t run_page(InterfacePtr<Stage> stage) {
    InterfacePtr<MessageQueue> in(new HvObject<MessageQueue>(queue_capacity), false);
    InterfacePtr<MessageQueue> out(new HvObject<MessageQueue>(queue_capacity), false);
    stage->start(out.get(), in.get(), nullptr);
    std::thread producer([&] {
        // In bands, as the band output sends them.
        LineBandSender sender;
        sender.send(in.get(), new JobBeginMessage(0, 1, L"bench"));
        sender.send(in.get(), page_begin());
        for (int32_t y = 0; y < page_lines; ++y) {
            auto* line = new ImageLineMessage(page_width);
            line->put_cmyk(copy_of_line(y));
            sender.send(in.get(), line);
        }
        sender.send(in.get(), new PageEndMessage());
        sender.send(in.get(), new JobEndMessage(0, true));
    });
    LineBandReader reader;
    int32_t lines = 0;
    for (bool done = false; !done;) {
        std::unique_ptr<Message> m(reader.get(out.get()));
        if (auto* line = dynamic_cast<ImageLineMessage*>(m.get())) {
            ++lines;
            // The end of the chain is done with the line's memory, as the
            // page writer is.
            if (line->get_pixel_count() == page_width)
                line_buffers::give(line->take_cmyk(), line_bytes);
        } else if (dynamic_cast<ImageFrameMessage*>(m.get()) != nullptr) {
            ++lines;
        }
        done = m == nullptr || dynamic_cast<DoneMessage*>(m.get()) != nullptr;
    }
    producer.join();
    return lines;
}

// The lines a stage makes of the page.
template <class Stage>
int32_t output_lines(Stage& stage) {
    if constexpr (std::is_base_of_v<AntiAlias, Stage>)
        return page_lines / stage.get_factor();
    else
        return page_lines;
}

template <class Stage>
void Lines(benchmark::State& state) {
    for (auto _ : state) {
        InterfacePtr<Stage> stage(new HvObject<Stage>(), false);
        if (run_page(stage) != output_lines(*stage.get()))
            state.SkipWithError("lines were lost");
    }
    report_pages(state);
}

void LinesToFrame(benchmark::State& state) {
    auto buffer = std::make_shared<FrameBuffer>(line_bytes * page_lines);
    for (auto _ : state) {
        InterfacePtr<LinesToFramePoG> stage(new HvObject<LinesToFramePoG>(), false);
        stage->set_frame_buffer(1, true, buffer);
        if (run_page(stage) != 1)
            state.SkipWithError("no frame");
    }
    report_pages(state);
}

// The filter in place on one interleaved frame: no messages per line.
template <class Stage>
void Frame(benchmark::State& state) {
    std::vector<uint8_t> frame(line_bytes * page_lines);
    for (int32_t y = 0; y < page_lines; ++y)
        std::memcpy(frame.data() + line_bytes * static_cast<size_t>(y), page_line(y).data(),
                    line_bytes);
    EventGroup released(1);
    const ImageFrameMessage::Layout layout{page_width, static_cast<int32_t>(line_bytes), page_lines,
                                           4, true};
    for (auto _ : state) {
        InterfacePtr<Stage> stage(new HvObject<Stage>(), false);
        stage->set_line_mode(false);
        InterfacePtr<MessageQueue> in(new HvObject<MessageQueue>(queue_capacity), false);
        InterfacePtr<MessageQueue> out(new HvObject<MessageQueue>(queue_capacity), false);
        stage->start(out.get(), in.get(), nullptr);
        in->put(new JobBeginMessage(0, 1, L"bench"));
        in->put(page_begin());
        in->put(new ImageFrameMessage(0, layout, &released, 0,
                                      {frame.data(), nullptr, nullptr, nullptr}));
        in->put(new JobEndMessage(0, true));
        for (bool done = false; !done;) {
            std::unique_ptr<Message> m(out->get());
            done = m == nullptr || dynamic_cast<DoneMessage*>(m.get()) != nullptr;
        }
        released.wait(0);
    }
    report_pages(state);
}

#define RASTER_BENCH(fn) BENCHMARK(fn)->Unit(benchmark::kMillisecond)->UseRealTime()

RASTER_BENCH(SingleThreadCopy);
RASTER_BENCH(Lines<PassThrough>);
RASTER_BENCH(Lines<LowAntiAliasFilter>);
RASTER_BENCH(Lines<HighAntiAliasFilter>);
RASTER_BENCH(Lines<HighSoftener3x3>);
RASTER_BENCH(Lines<StrongBlur3x3>);
RASTER_BENCH(Lines<HighSoftener>);
RASTER_BENCH(Lines<MediumSoftener>);
RASTER_BENCH(Lines<MediumSharpener>);
RASTER_BENCH(Lines<HighSharpener>);
RASTER_BENCH(Frame<HighSoftener3x3>);
RASTER_BENCH(Frame<StrongBlur3x3>);
RASTER_BENCH(Frame<HighSharpener>);
RASTER_BENCH(LinesToFrame);

} // namespace

int main(int argc, char** argv) {
    return bench_support::run_with_ratios(argc, argv, "pages_per_second", "SingleThreadCopy");
}
