// The 16-bit simplex evaluation of the raster stages' colour tables against
// LittleCMS' 16-bit pipeline evaluation of the same table: a 17-point
// four-input (CMYK to CMYK) and a 33-point three-input (RGB to CMYK) grid over
// a million pixels each. Compare the items_per_second of the pairs.
#include "colour/icc/MdGrid16Factory.h"

#include <benchmark/benchmark.h>
#include <lcms2.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace {

// Builds a synthetic table for each grid shape and gives the same table and the same random pixels
// to both evaluators, so a pair differs only in the code that interpolates. The table, the pixels
// and the grid or pipeline are ready before the timed loop starts; the loop then evaluates one
// pixel per call. The fixed four-element arrays limit both inputs and outputs to four.
constexpr size_t pixel_count = 1'000'000;

// A smooth, non-linear table in the ICC node order (first input slowest),
// the order both evaluators read.
std::vector<uint16_t> make_table(int inputs, int outputs, int points) {
    // One node for each combination of input steps: 17 points and four inputs give 17^4 = 83521
    // nodes, or 334084 entries with four outputs.
    size_t nodes = 1;
    for (int k = 0; k < inputs; ++k)
        nodes *= size_t(points);
    std::vector<uint16_t> table(nodes * size_t(outputs));
    for (size_t node = 0; node < nodes; ++node) {
        size_t rest = node;
        double x[4] = {};
        // Reads the node number as digits in base points, the last input being the fastest: with
        // 17 points and four inputs, node 18 gives x[3] = x[2] = 1/16 and 0 elsewhere. At least
        // two points are needed for the division.
        for (int k = inputs - 1; k >= 0; --k) {
            x[k] = double(rest % size_t(points)) / (points - 1);
            rest /= size_t(points);
        }
        for (int o = 0; o < outputs; ++o) {
            // The scaled sine stays within 0 to 1, so the result fits 16 bits without clamping.
            const double v = 0.5 + 0.5 * std::sin(1.3 * x[0] + 0.7 * (o + 1) * x[1] - 0.9 * x[2] +
                                                  0.4 * x[3] * o);
            table[node * size_t(outputs) + size_t(o)] = uint16_t(std::lround(v * 65535));
        }
    }
    return table;
}

// Filled at the first use of an input count, which must be below 5, then shared by both
// evaluators. The fixed seed repeats the same pixels in each run.
const std::vector<uint16_t>& pixels(int inputs) {
    static std::vector<uint16_t> cache[5];
    auto& p = cache[inputs];
    if (p.empty()) {
        std::mt19937 random(2024);
        p.resize(pixel_count * size_t(inputs));
        for (auto& v : p)
            v = uint16_t(random());
    }
    return p;
}

void ours(benchmark::State& state, int inputs, int outputs, int points) {
    const auto table = make_table(inputs, outputs, points);
    std::unique_ptr<MdGrid16> grid = new_md_grid16(inputs, outputs, points);
    std::copy(table.begin(), table.end(), grid->table());
    const auto& in = pixels(inputs);
    uint16_t out[4];
    for (auto _ : state) {
        for (size_t i = 0; i < pixel_count; ++i) {
            grid->interpolate(&in[i * size_t(inputs)], out);
            // Marks the result as used, so that the compiler cannot drop the evaluation.
            benchmark::DoNotOptimize(out);
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(pixel_count));
}

void little_cms(benchmark::State& state, int inputs, int outputs, int points) {
    const auto table = make_table(inputs, outputs, points);
    cmsPipeline* pipeline =
        cmsPipelineAlloc(nullptr, cmsUInt32Number(inputs), cmsUInt32Number(outputs));
    // The pipeline owns the stage once it is inserted, so cmsPipelineFree releases both.
    cmsPipelineInsertStage(pipeline, cmsAT_END,
                           cmsStageAllocCLut16bit(nullptr, cmsUInt32Number(points),
                                                  cmsUInt32Number(inputs), cmsUInt32Number(outputs),
                                                  table.data()));
    const auto& in = pixels(inputs);
    uint16_t out[4];
    for (auto _ : state) {
        for (size_t i = 0; i < pixel_count; ++i) {
            cmsPipelineEval16(&in[i * size_t(inputs)], out, pipeline);
            benchmark::DoNotOptimize(out);
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(pixel_count));
    cmsPipelineFree(pipeline);
}

} // namespace

BENCHMARK_CAPTURE(ours, cmyk_to_cmyk_17, 4, 4, 17)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(little_cms, cmyk_to_cmyk_17, 4, 4, 17)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ours, rgb_to_cmyk_33, 3, 4, 33)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(little_cms, rgb_to_cmyk_33, 3, 4, 33)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
