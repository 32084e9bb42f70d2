/*
 * Evaluates a profile chain at every node of a regular grid and keeps the results as 16-bit
 * values. sample_chain sizes the grid with grid_points_for, then works in batches: it writes the
 * input coordinates of the next nodes, has LittleCMS convert them straight into the table and, for
 * CMYK output, passes each result through limit_ink. A refusal or a stop yields no table, so a
 * caller never holds a partly filled one.
 */
#include "VekClutSampler.h"

#include <algorithm>
#include <cmath>

namespace vek_engine {

namespace {

// Nodes per transform call, and so per progress report.
constexpr uint32_t nodes_per_step = 1024;

uint16_t node_value(uint32_t index, uint32_t points) {
    // Rounding to the nearest step keeps both ends exact: with 33 points, index 1 gives 2048 and
    // index 32 gives 65535. points must be at least 2.
    return uint16_t(std::floor(index * 65535.0 / (points - 1) + 0.5));
}

} // namespace

uint32_t grid_points_for(uint32_t inputs) {
    if (inputs == 4)
        return 17;
    return inputs >= 1 && inputs <= 3 ? 33 : 0;
}

void limit_ink(uint16_t* cmyk, const InkLimit& limit) {
    if (limit.total <= 0)
        return;
    const uint16_t black_most =
        uint16_t(std::floor(std::clamp(limit.black, 0.0, 1.0) * 65535.0 + 0.5));
    cmyk[3] = std::min(cmyk[3], black_most);
    // Black is settled first and the colours share what it leaves. With a total of 2.65 and four
    // full inks, k is 1, colours is 3 and the scale is 1.65 / 3 = 0.55, so each colour falls from
    // 65535 to 36044.
    const double k = cmyk[3] / 65535.0;
    const double colours = (double(cmyk[0]) + cmyk[1] + cmyk[2]) / 65535.0;
    if (colours + k <= limit.total)
        return;
    // Rounding down keeps the sum within the limit.
    const double scale = std::max(0.0, limit.total - k) / colours;
    for (int i = 0; i < 3; ++i)
        cmyk[i] = uint16_t(cmyk[i] * scale);
}

std::optional<ClutTable> sample_chain(const ProfileChain& chain, int intent, const InkLimit& limit,
                                      const Progress& progress) {
    ClutTable table;
    table.inputs = cmsChannelsOf(chain.input_space());
    table.outputs = cmsChannelsOf(chain.output_space());
    table.grid_points = grid_points_for(table.inputs);
    if (table.grid_points == 0)
        return std::nullopt;

    std::vector<cmsHPROFILE> legs = chain.legs();
    const lcms::Transform transform(cmsCreateMultiprofileTransform(
        legs.data(), cmsUInt32Number(legs.size()), lcms::pixel_format(chain.input_space(), 2),
        lcms::pixel_format(chain.output_space(), 2), cmsUInt32Number(intent),
        cmsFLAGS_NOOPTIMIZE | cmsFLAGS_NOCACHE));
    if (!transform)
        return std::nullopt;

    uint32_t nodes = 1;
    for (uint32_t i = 0; i < table.inputs; ++i)
        nodes *= table.grid_points;
    table.values.resize(size_t(nodes) * table.outputs);
    const bool limits_ink = chain.output_space() == cmsSigCmykData;

    std::vector<uint16_t> inputs(size_t(nodes_per_step) * table.inputs);
    for (uint32_t first = 0; first < nodes; first += nodes_per_step) {
        if (progress.report(int(nodes), int(first)))
            return std::nullopt;
        const uint32_t count = std::min(nodes_per_step, nodes - first);
        for (uint32_t n = 0; n < count; ++n) {
            // The node number is read as digits in base grid_points, the lowest digit going to the
            // last channel: with three inputs and 33 points, node 34 has the indices 0, 1, 1.
            uint32_t rest = first + n;
            for (uint32_t channel = table.inputs; channel-- > 0;) {
                inputs[size_t(n) * table.inputs + channel] =
                    node_value(rest % table.grid_points, table.grid_points);
                rest /= table.grid_points;
            }
        }
        uint16_t* out = table.values.data() + size_t(first) * table.outputs;
        cmsDoTransform(transform.get(), inputs.data(), out, count);
        if (limits_ink)
            for (uint32_t n = 0; n < count; ++n)
                limit_ink(out + size_t(n) * 4, limit);
    }
    // A stop asked for here still discards the finished table.
    if (progress.report(int(nodes), int(nodes)))
        return std::nullopt;
    return table;
}

} // namespace vek_engine
