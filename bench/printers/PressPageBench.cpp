// Pages per second the virtual press files: a letter page at 400 dpi in
// CMYK (3400 x 4400), mostly paper with blocks of flat ink and a gradient,
// written row by row as the print stage hands it over, on disk before the
// next begins. Its strips are packed by the calling thread alone (the
// anchor, OneThread), by the press's shared pool, and by pools of one to
// four threads, whose helpers come from the process's budget through a host
// as in the server.
//
//   build/release/bench/press_bench --benchmark_repetitions=5
//   --benchmark_report_aggregates_only=true

#include "PluginKit.h"
#include "StripPool.h"
#include "TiffPage.h"

#include "core/AppObjConstructor.h"
#include "core/AppObject.h"
#include "foundation/InterfacePtr.h"

#include "support/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using virtual_press::PageFormat;
using virtual_press::StripPool;
using virtual_press::TiffPageWriter;

std::vector<uint8_t> proof_rows(const PageFormat& format) {
    const size_t row_bytes = size_t(format.width) * size_t(format.samples);
    std::vector<uint8_t> page(row_bytes * size_t(format.height), 0);
    for (int32_t y = format.height / 5; y < format.height / 2; ++y)
        for (int32_t x = format.width / 10; x < format.width * 9 / 10; ++x) {
            uint8_t* pixel = page.data() + size_t(y) * row_bytes + size_t(x) * 4;
            pixel[0] = uint8_t(x * 255 / format.width);
            pixel[3] = x < format.width / 2 ? 255 : 0;
        }
    return page;
}

void file_pages(benchmark::State& state, StripPool& pool) {
    const PageFormat format{3400, 4400, 4, 400, 400};
    const std::vector<uint8_t> page = proof_rows(format);
    const std::string path = "/tmp/press_bench_page_" + std::to_string(getpid()) + ".tif";
    for (auto _ : state) {
        const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
        TiffPageWriter writer(dup(fd), path, format, pool);
        for (int32_t row = 0; row < format.height; ++row)
            writer.write_rows(page.data() + size_t(row) * writer.row_bytes(), 1);
        writer.finish();
        // On disk, as the press's page file has it before it takes its name.
        fsync(fd);
        close(fd);
    }
    std::remove(path.c_str());
    state.counters["pages_per_second"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void OneThread(benchmark::State& state) {
    StripPool alone(0);
    file_pages(state, alone);
}

void SharedPool(benchmark::State& state) {
    file_pages(state, StripPool::shared());
    state.counters["threads"] = StripPool::shared().threads();
}

template <unsigned threads>
void PoolOf(benchmark::State& state) {
    StripPool pool(threads);
    file_pages(state, pool);
}

} // namespace

BENCHMARK(OneThread)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(SharedPool)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(PoolOf<1>)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(PoolOf<2>)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(PoolOf<4>)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

int main(int argc, char** argv) {
    RegistrationTable table;
    const InterfacePtr<AppObject> host(RIPAppObjConstructor::instance().create(table, L"/tmp"),
                                       false);
    plugin_kit::attach_host_services(static_cast<IHvRegister*>(host.get()));
    const int result = bench_support::run_with_ratios(argc, argv, "pages_per_second", "OneThread");
    plugin_kit::detach_host_services();
    return result;
}
