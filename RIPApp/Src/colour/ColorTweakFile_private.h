#pragma once
// The "YMtk" tweak file, little-endian: magic, type (u32), 20 control points
// and the density (signed bytes), four strings (a u16 count read as signed, then
// that many UTF-16 units: profile name, profile description, media name,
// printer type name) and the channel kind (u16), which may be missing.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace color_tweak_file {

constexpr uint32_t magic = 0x6B744D59; // "YMtk"
constexpr size_t strings_offset = 29;
// A string holds at most this many UTF-16 units: a longer count reads as
// negative.
constexpr size_t longest_string = 32767;

struct Record {
    uint32_t type = 0;
    std::array<int8_t, 20> points = {};
    int8_t density = 0;
    std::wstring profile_name;
    std::wstring profile_description;
    std::wstring media_name;
    std::wstring printer_type_name;
    uint16_t channel_kind = 4;
};

// False without the magic, and for a file that ends before its last string.
bool decode(std::span<const uint8_t> bytes, Record& record);
// False when a string is too long to be read back.
bool encode(const Record& record, std::vector<uint8_t>& bytes);

// The bytes of a plain file, as many as a tweak file can use; nothing when it
// cannot be opened for reading.
std::optional<std::vector<uint8_t>> read(const std::wstring& path);
// Writes path + ".tmp", flushes it to disk and renames it over path; on any
// failure the temporary file goes and path keeps what it held.
bool write(const std::wstring& path, std::span<const uint8_t> bytes);

} // namespace color_tweak_file
