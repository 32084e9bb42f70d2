#pragma once
// For golden-file tests: where two byte strings first differ, with a hex dump
// of both sides around that place.

#include <string>
#include <string_view>

namespace test_support {

// Empty when the two are equal; otherwise "first difference at offset N" and
// the bytes of both from a little before it.
std::string first_difference(std::string_view expected, std::string_view actual);

} // namespace test_support
