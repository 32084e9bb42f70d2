#pragma once
// The catalogue texts of the raster stages that convert colour.

#include <cstdint>

namespace raster_colour_text {

inline constexpr uint32_t cannot_open_link = 182;
inline constexpr uint32_t not_a_device_link = 183;
// Follows the name of the converter that failed.
inline constexpr uint32_t conversion_failed = 184;
inline constexpr uint32_t engine_not_loaded = 185;
inline constexpr uint32_t link_not_made = 186;
inline constexpr uint32_t pixels_not_converted = 189;

} // namespace raster_colour_text
