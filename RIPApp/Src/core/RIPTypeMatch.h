#pragma once
// RIPTypeMatch: an input type's answer on a file, with the per-job data it
// prepared. The match owns one reference to the data; destroying or clearing
// the match releases it.

#include "core/contract/IHvRIPData.h"
#include "foundation/InterfacePtr.h"

#include <cstdint>

struct RIPTypeMatch {
    static constexpr int32_t no_opinion = 0;
    static constexpr int32_t refuse = 1; // refuse the file, stop looking
    static constexpr int32_t possible = 2;
    static constexpr int32_t certain = 3;

    int32_t certainty = no_opinion;
    InterfacePtr<IHvRIPData> data;

    void clear() {
        certainty = no_opinion;
        data.release();
    }
};
