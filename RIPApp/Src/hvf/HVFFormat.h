#pragma once
// The HVF page file: a TIFF-structured file (TIFFFile) with the private
// header "ii", magic 66, little-endian, one IFD per page or, in a ".sep"
// file, one per separation (Cyan 0, Magenta 1, Yellow 2, Black 3, others from
// 4 on in the order they come, at most 16). It is not a standard TIFF image:
// samples are always 8 bits and BitsPerSample, Compression and
// PlanarConfiguration are never written. Strips are PackBits rows, unless
// tag 32774 names the printer type whose own compression coded them.
//
// The names of a job's intermediate files: "%8.8d %3.3d" (job id, page
// number) and the extension.

#include <cstdint>
#include <string>

namespace hvf_tag {

inline constexpr uint16_t image_width = 256;       // LONG
inline constexpr uint16_t image_length = 257;      // LONG
inline constexpr uint16_t photometric = 262;       // SHORT: 5 CMYK, 0 grey and separations
inline constexpr uint16_t strip_offsets = 273;     // LONG, one a strip
inline constexpr uint16_t samples_per_pixel = 277; // SHORT 4, CMYK only
inline constexpr uint16_t rows_per_strip = 278;    // LONG
inline constexpr uint16_t strip_byte_counts = 279; // LONG, one a strip
inline constexpr uint16_t x_resolution = 282;      // RATIONAL, dots per inch x 10000 / 10000
inline constexpr uint16_t y_resolution = 283;      // RATIONAL
inline constexpr uint16_t resolution_unit = 296;   // SHORT 2 (inch)
inline constexpr uint16_t ink_set = 332;           // SHORT: 1 CMYK, 2 separations
inline constexpr uint16_t ink_names = 333;         // wide text with its NUL, separations only
inline constexpr uint16_t number_of_inks = 334;    // SHORT 1, separations only

// In IFD 0 only.
inline constexpr uint16_t copies = 32768;        // SHORT
inline constexpr uint16_t settings = 32769;      // BYTE: the job's settings record
inline constexpr uint16_t colour_text = 32770;   // wide text: the colour path or adjustment
inline constexpr uint16_t printer_type = 32771;  // wide text: the printer type's device name
inline constexpr uint16_t media = 32772;         // wide text: the media name
inline constexpr uint16_t slug_location = 32773; // SLONG x 5
inline constexpr uint16_t compression_type =
    32774; // ASCII: the printer type whose compression coded the strips
inline constexpr uint16_t compression_data = 32775; // BYTE: that compression's data block

} // namespace hvf_tag

// Page modes of HVF files, from the page's colour model.
inline constexpr int32_t hvf_mode_gray = 1;
inline constexpr int32_t hvf_mode_cmyk = 4;
inline constexpr int32_t hvf_mode_separations = 8;

inline constexpr int32_t hvf_max_separations = 16;

inline constexpr const wchar_t* hvf_page_extension = L".hvf";
inline constexpr const wchar_t* hvf_separations_extension = L".sep";
inline constexpr const wchar_t* pyramid_extension = L".pyr";

// "00000017 002.hvf" for job 17, page 2 and ".hvf".
std::wstring intermediate_file_name(int32_t job_id, int32_t page_number, const wchar_t* extension);
