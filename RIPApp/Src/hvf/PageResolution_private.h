#pragma once
// The resolution rule of page files, shared by TIFFUtil and HVFFileReader:
// the RATIONAL resolution tags turned into dots per inch by the unit tag.

#include "hvf/TIFFFile.h"

#include <cstdint>
#include <optional>
#include <string>

struct PageResolution {
    double x_dpi = 0.0;
    double y_dpi = 0.0;
    bool unit_given = true; // false for unit 1, which names no absolute unit
};

// The tag's first value as numerator / denominator; none when it is absent
// or not a positive number.
std::optional<double> read_resolution_tag(TIFFFile& file, uint32_t ifd, uint16_t tag);

// Unit 2 (inch): as read; 3 (centimetre): both times 2.54; 1 (none): y
// becomes y / x x 300 and x becomes 300. Another unit raises
// osl_runtime_error 0x6000D with the prefix and the unit.
PageResolution resolution_in_dpi(int32_t unit, double x, double y, const std::wstring& prefix);
