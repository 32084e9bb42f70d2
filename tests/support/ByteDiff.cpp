/*
 * Finds the first byte at which two strings part and shows both from the same offset in hex, so
 * the dumps line up.
 */
#include "support/ByteDiff.h"

#include <algorithm>
#include <cstdio>

namespace test_support {
namespace {

std::string hex_dump(std::string_view bytes, size_t from, size_t count) {
    std::string out;
    char hex[4];
    for (size_t i = from; i < bytes.size() && i < from + count; ++i) {
        // Without the cast a byte from 80 up could be widened as a negative number and print as
        // FF.
        std::snprintf(hex, sizeof hex, "%02X ", static_cast<unsigned char>(bytes[i]));
        out += hex;
    }
    return out;
}

} // namespace

std::string first_difference(std::string_view expected, std::string_view actual) {
    if (expected == actual)
        return {};
    // When one string is the start of the other, this stops at the shorter one's size.
    size_t at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at])
        ++at;
    // A difference at 20 gives 12, so 8 bytes before it and 16 from it on are shown; one at 5
    // gives 0.
    const size_t from = at < 8 ? 0 : at - 8;
    return "first difference at offset " + std::to_string(at) + " (sizes " +
           std::to_string(expected.size()) + " and " + std::to_string(actual.size()) + ")" +
           "\n  expected from " + std::to_string(from) + ": " + hex_dump(expected, from, 24) +
           "\n  actual   from " + std::to_string(from) + ": " + hex_dump(actual, from, 24);
}

} // namespace test_support
