#pragma once
// The colour spaces the library knows, with their channel counts, whether its
// transforms support them as data spaces, and how a header may use them as its
// PCS. One table serves the header's setters and the LUT types.

#include <cstdint>

enum class iccPcsUse : uint8_t {
    always,    // 'XYZ ' and 'Lab '
    link_only, // a device space, a PCS only of a device link
    never,     // stored as the PCS, but the header is refused
    unknown,   // not kept as a PCS at all
};

struct iccColorSpaceInfo {
    uint32_t signature;
    int channels;
    bool supported;
    iccPcsUse pcs_use;
};

// The row of a colour space signature, or null for one the library does not know.
const iccColorSpaceInfo* icc_color_space(uint32_t signature);
