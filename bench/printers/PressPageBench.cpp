// Pages per second the virtual press files: a letter page at 400 dpi in
// CMYK (3400 x 4400), mostly paper with blocks of flat ink and a gradient,
// written row by row as the print stage hands it over.

#include "TiffPage.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <string>
#include <vector>

namespace {

using virtual_press::PageFormat;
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

void FileACMYKPage(benchmark::State& state) {
    const PageFormat format{3400, 4400, 4, 400, 400};
    const std::vector<uint8_t> page = proof_rows(format);
    const std::string path = "/tmp/press_bench_page.tif";
    for (auto _ : state) {
        TiffPageWriter writer(open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), path, format);
        writer.write_rows(page.data(), format.height);
        writer.finish();
    }
    std::remove(path.c_str());
    state.counters["pages/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(FileACMYKPage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
