/*
 * Sets the channel count of either side and sizes that side's two working vectors to it. Both
 * setters go through size_side, which empties the side first, so a refused count or a failed
 * allocation leaves no old state behind.
 */
#include "iccTransform.h"

#include <cstddef>
#include <new>

namespace {

bool size_side(int n, int& count, std::vector<double>& values, std::vector<uint16_t>& scratch) {
    count = 0;
    values = {};
    scratch = {};
    if (n < 1 || n > iccTransform::max_channels)
        return false;
    try {
        values.assign(size_t(n), 0.0);
        scratch.assign(size_t(n), 0);
    } catch (const std::bad_alloc&) {
        values = {};
        scratch = {};
        return false;
    }
    // Set last, so a nonzero count means that both vectors have that length.
    count = n;
    return true;
}

} // namespace

iccTransform::iccTransform(uint32_t input_space, uint32_t output_space)
    : input_space_(input_space), output_space_(output_space) {}

bool iccTransform::set_input_count(int n) {
    return size_side(n, input_channels_, input_values_, input_scratch_);
}

bool iccTransform::set_output_count(int n) {
    return size_side(n, output_channels_, output_values_, output_scratch_);
}
