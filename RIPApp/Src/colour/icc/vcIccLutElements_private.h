#pragma once
// What the two LUT classes share in evaluating their elements.

#include <algorithm>
#include <cstddef>
#include <vector>

namespace vc_lut {

// Values passed on from one side to the other where there is no CLUT: as many
// as both sides hold, the rest of the receiving side zero.
template <typename Value>
void pass_across(const std::vector<Value>& from, std::vector<Value>& to) {
    const size_t n = std::min(from.size(), to.size());
    std::copy_n(from.begin(), n, to.begin());
    std::fill(to.begin() + std::ptrdiff_t(n), to.end(), Value(0));
}

} // namespace vc_lut
