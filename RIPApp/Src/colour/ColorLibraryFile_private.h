#pragma once
// The spot-colour library file: a 1024-byte header, then one 96-byte record
// per colour. Numbers are big-endian, texts a length byte and that many
// characters in a slot of fixed width.
//
// Header: magic 67 A3 91 E8 at 0, zero, file name (48 bytes) at 8, prefixes 1
// to 3 (24 each) at 56, suffixes 1 and 2 (16 each) at 128, description (128)
// at 160, notice (256) at 288, the record count (signed; below 1 none) at 544,
// the locked flag (1 = locked) at 546, zeros to 1024.
// Record: short name (48), R, G, B, zero, five Lab entries (solid, 75 %, 50 %,
// 25 %, paper; L, a, b signed times 100, then two zero bytes), 00 01 01 00.
//
// The files are opened by their byte paths. Readers take only what the file
// holds: a count beyond the end gives the records that are there.

#include "colour/ColorLibrary.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace color_library_file {

constexpr size_t header_size = 1024;
constexpr size_t record_size = 96;
constexpr size_t locked_offset = 546;

using HeaderBytes = std::array<uint8_t, header_size>;

struct Record {
    std::string short_name;
    std::array<uint8_t, 3> display = {};
    std::array<CustomColor::LabEntry, CustomColor::entry_count> lab = {};
};

bool has_magic(const HeaderBytes& bytes);
bool is_locked(const HeaderBytes& bytes);

// A colour from a record as a library with this header holds it: the full
// name is prefix 1, the short name and suffix 1 joined.
void fill_color(const Record& record, const ColorLibraryHeader& header, CustomColor& color);

// The whole file: the header with file_name as its file name, then a record
// per colour. colors holds at most ColorLibrary::most_colors.
std::vector<uint8_t> encode(const ColorLibraryHeader& header, const std::string& file_name,
                            const std::vector<CustomColor>& colors);

// The first 1024 bytes; nothing when the file cannot be opened or is shorter.
std::optional<HeaderBytes> read_header(const std::string& path);

struct Contents {
    ColorLibraryHeader header;
    std::vector<Record> records; // the counted records the file wholly holds
};
// Nothing when the file cannot be opened, is shorter than a header or lacks
// the magic.
std::optional<Contents> read_contents(const std::string& path);

// Record number (1-based); nothing when the file does not hold all of it.
std::optional<Record> read_record(const std::string& path, int32_t number);

// Creates an empty file when there is none; false when neither opens.
bool create_if_missing(const std::string& path);
// Writes bytes over an existing file from its start without shortening it;
// false when the file is missing or a write or the close fails.
bool write_in_place(const std::string& path, const std::vector<uint8_t>& bytes);

} // namespace color_library_file
