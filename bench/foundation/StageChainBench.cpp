// The cost of the message framework on raster: the lines of a 600 dpi A3 CMYK
// page through a chain of four stages joined by queues, in bands as the band
// output sends them, against one thread copying the same page's lines. The page is in memory whole,
// as a raster producer makes it, so each line is read from memory once, as in the chain; the first
// baseline copies one cached line again and again, which no real page is, and is kept to show what
// the caches hide. Reports lines per second of each and its ratio to the page copy.
//
//   build/release/bench/foundation_bench   (or the ci build, with sanitizers)

#include "foundation/HvObject.h"
#include "foundation/ImageMessages.h"
#include "foundation/InterfacePtr.h"
#include "foundation/JobMessages.h"
#include "foundation/LineBands.h"
#include "foundation/LineBufferPool.h"
#include "foundation/MessageQueue.h"
#include "foundation/StageMessages.h"
#include "foundation/StdPoG.h"

#include "support/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int32_t page_lines = 7000;
constexpr int32_t pixels_per_line = 7000; // 28000 bytes a line in CMYK
constexpr size_t line_bytes = static_cast<size_t>(pixels_per_line) * 4;
constexpr int stage_count = 4;
constexpr int32_t queue_capacity = 40; // the default pipeline queue capacity

// The whole page, every line different: about 196 MB.
const std::vector<uint8_t>& page() {
    static const std::vector<uint8_t> bytes = [] {
        std::vector<uint8_t> b(line_bytes * page_lines);
        for (size_t i = 0; i < b.size(); ++i)
            b[i] = static_cast<uint8_t>(i * 31 + i / line_bytes);
        return b;
    }();
    return bytes;
}

// A new buffer holding line n of the page, as the producer hands it on.
ImageData::Buffer copy_of_line(int32_t n) {
    ImageData::Buffer buffer = line_buffers::take(line_bytes);
    std::memcpy(buffer.get(), page().data() + static_cast<size_t>(n) * line_bytes, line_bytes);
    return buffer;
}

// Takes each line's buffer and puts it back, as a stage that works on the
// line in place would, and forwards the line.
class PassThroughStage : public StdPoG {
public:
    void process() override {
        for (;;) {
            Message* message = next_message(source_.get());
            if (auto* line = dynamic_cast<ImageLineMessage*>(message)) {
                line->put_cmyk(line->take_cmyk());
                send(line);
            } else {
                handle_message(message);
            }
        }
    }
};

void report_lines(benchmark::State& state) {
    state.counters["lines_per_second"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * page_lines, benchmark::Counter::kIsRate);
}

void CachedLineCopy(benchmark::State& state) {
    (void)page();
    for (auto _ : state) {
        for (int32_t i = 0; i < page_lines; ++i) {
            ImageData::Buffer line = copy_of_line(0);
            benchmark::DoNotOptimize(line.get());
        }
    }
    report_lines(state);
}

void PageCopy(benchmark::State& state) {
    (void)page();
    for (auto _ : state) {
        for (int32_t i = 0; i < page_lines; ++i) {
            ImageData::Buffer line = copy_of_line(i);
            benchmark::DoNotOptimize(line.get());
        }
    }
    report_lines(state);
}

void FourStageChain(benchmark::State& state) {
    (void)page();
    for (auto _ : state) {
        std::vector<InterfacePtr<MessageQueue>> queues;
        for (int i = 0; i <= stage_count; ++i)
            queues.emplace_back(new HvObject<MessageQueue>(queue_capacity), false);
        std::vector<InterfacePtr<PassThroughStage>> stages;
        for (int i = 0; i < stage_count; ++i) {
            stages.emplace_back(new HvObject<PassThroughStage>(), false);
            stages.back()->set_id(static_cast<uint32_t>(i + 1));
            stages.back()->start(queues[static_cast<size_t>(i + 1)].get(),
                                 queues[static_cast<size_t>(i)].get(), nullptr);
        }

        std::thread producer([&] {
            LineBandSender sender;
            for (int32_t i = 0; i < page_lines; ++i) {
                auto* line = new ImageLineMessage(pixels_per_line);
                line->put_cmyk(copy_of_line(i));
                sender.send(queues[0].get(), line);
            }
            sender.send(queues[0].get(), new JobEndMessage(0, true));
        });
        MessageQueue* out = queues.back().get();
        LineBandReader reader;
        int32_t lines = 0;
        for (bool done = false; !done;) {
            std::unique_ptr<Message> m(reader.get(out));
            if (auto* line = dynamic_cast<ImageLineMessage*>(m.get())) {
                ++lines;
                // The end of the chain is done with the line's memory.
                line_buffers::give(line->take_cmyk(), line_bytes);
            }
            done = dynamic_cast<DoneMessage*>(m.get()) != nullptr;
        }
        producer.join();
        if (lines != page_lines)
            state.SkipWithError("lines were lost in the chain");
    }
    report_lines(state);
}

BENCHMARK(CachedLineCopy)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PageCopy)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FourStageChain)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return bench_support::run_with_ratios(argc, argv, "lines_per_second", "PageCopy");
}
