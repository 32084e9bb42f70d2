#pragma once
// The catalogue ids of the raster-file texts (group 6) and of the settings
// carried in page files (group 8).

#include <cstdint>

namespace raster_text {

inline constexpr uint32_t file_prefix = 0x60001;         // \@01 the file name
inline constexpr uint32_t no_ifd = 0x60002;              // \@01 prefix
inline constexpr uint32_t no_width = 0x60003;            // \@01 prefix
inline constexpr uint32_t no_length = 0x60004;           // \@01 prefix
inline constexpr uint32_t no_strip_offsets = 0x60005;    // \@01 prefix
inline constexpr uint32_t no_strip_counts = 0x60006;     // \@01 prefix
inline constexpr uint32_t strip_tables_differ = 0x60007; // prefix, offsets, counts
inline constexpr uint32_t bad_strip_offsets = 0x60008;   // \@01 prefix
inline constexpr uint32_t bad_strip_counts = 0x60009;    // \@01 prefix
inline constexpr uint32_t no_unit = 0x6000A;             // \@01 prefix
inline constexpr uint32_t no_x_resolution = 0x6000B;     // \@01 prefix
inline constexpr uint32_t no_y_resolution = 0x6000C;     // \@01 prefix
inline constexpr uint32_t bad_unit = 0x6000D;            // prefix, unit
inline constexpr uint32_t strip_prefix = 0x6000E;        // \@01 the file name

inline constexpr uint32_t bad_byte_order = 0x60010; // the two mark bytes
inline constexpr uint32_t wrong_variant = 0x60011;
inline constexpr uint32_t bad_magic = 0x60012;     // the number found
inline constexpr uint32_t bad_type = 0x60013;      // wanted type, stored type
inline constexpr uint32_t bad_swap_size = 0x60014; // element size
inline constexpr uint32_t damaged = 0x60015;

inline constexpr uint32_t empty_page = 0x60016;
inline constexpr uint32_t too_many_separations = 0x60017;

inline constexpr uint32_t no_settings = 0x80001;  // \@01 prefix 0x6000E
inline constexpr uint32_t bad_settings = 0x80002; // \@01 prefix 0x6000E

inline constexpr uint32_t no_preview_memory = 191;
inline constexpr uint32_t unusable_settings = 343;
inline constexpr uint32_t missing_printer_type = 646; // the type's name

} // namespace raster_text
