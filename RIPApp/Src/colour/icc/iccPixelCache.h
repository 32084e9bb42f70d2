#pragma once
// The last pixel a LUT transformed, with its result: runs of equal pixels cost
// one comparison each. A plain value owned by its LUT, sized when the LUT's
// channel counts are set, so that the per-pixel paths allocate nothing.

#include <algorithm>
#include <cstddef>
#include <vector>

template <typename Value>
class iccPixelCache {
public:
    void size_inputs(size_t count) {
        in_.assign(count, Value(0));
        valid_ = false;
    }
    void size_outputs(size_t count) {
        out_.assign(count, Value(0));
        valid_ = false;
    }
    void forget() { valid_ = false; }

    // Copies the last result when the input equals the last input.
    bool find(const Value* in, Value* out) const {
        if (!valid_ || !std::equal(in_.begin(), in_.end(), in))
            return false;
        std::copy(out_.begin(), out_.end(), out);
        return true;
    }
    // Keeps the input of the pixel about to be evaluated, which may share its
    // memory with the output, and answers the kept copy.
    const Value* keep(const Value* in) {
        valid_ = false;
        std::copy_n(in, in_.size(), in_.begin());
        return in_.data();
    }
    // Where the evaluation puts its result.
    Value* result() { return out_.data(); }
    // Hands the result out and keeps it for the next equal input.
    void hand_out(Value* out) {
        std::copy(out_.begin(), out_.end(), out);
        valid_ = true;
    }

private:
    bool valid_ = false;
    std::vector<Value> in_;
    std::vector<Value> out_;
};
