#pragma once
// A proofing chain sampled into the 16-bit colour table of a device link:
// 17 points a channel for four input channels, 33 for fewer. The chain is
// evaluated by LittleCMS without optimisation, so every node holds the
// chain's own value; CMYK output then has the ink limits applied node by
// node (tetrahedral interpolation between nodes never exceeds what the
// nodes hold).

#include "VekProfileChain.h"

#include "colour/engine/VEKEngineApi.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace vek_engine {

struct ClutTable {
    uint32_t inputs = 0;
    uint32_t outputs = 0;
    uint32_t grid_points = 0;
    // The nodes in LittleCMS's order, the last input varying fastest, each
    // with its outputs.
    std::vector<uint16_t> values;
};

// Fractions of full ink: 2.65 for 265 %. Off when total is 0.
struct InkLimit {
    double total = 0;
    double black = 1;
};

struct Progress {
    VekProgressCallback callback = nullptr;
    int tag = 0;
    // The callback's answer; true when it asked to stop.
    bool report(int total, int done) const {
        return callback != nullptr && callback(total, done, tag) == 0;
    }
};

// The grid for a number of input channels; 0 for counts the engine refuses.
uint32_t grid_points_for(uint32_t inputs);

// Nothing when LittleCMS cannot join the chain, the input has more than four
// channels, or the progress callback asks to stop.
std::optional<ClutTable> sample_chain(const ProfileChain& chain, int intent, const InkLimit& limit,
                                      const Progress& progress);

// Black held to its limit, then cyan, magenta and yellow scaled so that the
// four stay within the total. One node of 16-bit CMYK.
void limit_ink(uint16_t* cmyk, const InkLimit& limit);

} // namespace vek_engine
