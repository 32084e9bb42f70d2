#pragma once
// ICC profiles for tests that need profile files with a description.

#include <string>

namespace test_support {

// The bytes of a CMYK profile whose only tag is its description: an output
// profile, or of the device class given ("link": a device link).
std::string make_profile(const char* description, const char* device_class = "prtr");

} // namespace test_support
