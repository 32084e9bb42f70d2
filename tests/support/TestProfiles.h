#pragma once
// ICC profiles for tests that need profile files with a description.

#include <string>

namespace test_support {

// The bytes of a CMYK output profile whose only tag is its description.
std::string make_profile(const char* description);

} // namespace test_support
