#include "GoldenBytes.h"

#include <algorithm>
#include <cstdio>

namespace colour_test {

std::string hex_dump(const Bytes& bytes, size_t around) {
    // The row of the offset with one row either side.
    const size_t row = around / 16 * 16;
    const size_t from = row >= 16 ? row - 16 : 0;
    const size_t to = std::min(bytes.size(), row + 32);
    std::string out;
    char cell[32];
    for (size_t i = from; i < to; ++i) {
        if ((i - from) % 16 == 0) {
            std::snprintf(cell, sizeof cell, "\n  %06zx:", i);
            out += cell;
        }
        std::snprintf(cell, sizeof cell, " %02x", bytes[i]);
        out += cell;
    }
    return out;
}

::testing::AssertionResult same_bytes(const Bytes& actual, const Bytes& expected) {
    const auto mismatch = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
    if (mismatch.first == actual.end() && mismatch.second == expected.end())
        return ::testing::AssertionSuccess();
    const size_t at = size_t(mismatch.first - actual.begin());
    return ::testing::AssertionFailure() << "first difference at offset " << at << " (sizes: got " << actual.size()
                                         << ", expected " << expected.size() << ")\n got:" << hex_dump(actual, at)
                                         << "\n expected:" << hex_dump(expected, at);
}

} // namespace colour_test
