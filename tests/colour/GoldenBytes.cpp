/*
 * Compares two byte buffers by viewing them as text without copying, expected side first; an empty
 * difference means success, and any other text becomes the failure message.
 */
#include "GoldenBytes.h"

#include "support/ByteDiff.h"

#include <string_view>

namespace colour_test {

::testing::AssertionResult same_bytes(const Bytes& actual, const Bytes& expected) {
    const auto view = [](const Bytes& b) {
        return std::string_view(reinterpret_cast<const char*>(b.data()), b.size());
    };
    const std::string difference = test_support::first_difference(view(expected), view(actual));
    if (difference.empty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << difference;
}

} // namespace colour_test
