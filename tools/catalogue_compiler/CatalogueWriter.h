#pragma once
// Writes text catalogue files in the layout StringDataFile reads: a 10-byte
// header, the group table in group order, each group's index, then the texts
// in id order. A group's text count is its highest number; the numbers it
// lacks get index entries of offset 0, which readers take as missing.

#include "platform/Unicode.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace catalogue_compiler {

struct CatalogueEntry {
    uint32_t id; // group << 16 | number
    std::wstring text;
};

enum class TextKind { eight_bit, utf16 };

// Kind words of the header: 8-bit texts, and the one written for UTF-16 texts.
constexpr uint16_t eight_bit_kind = 0x7777;
constexpr uint16_t utf16_kind = 0xFEFF;

class CatalogueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Groups 0 to 32767 and numbers 1 to 32767: the ids a reader can reach.
constexpr bool is_valid_id(uint32_t id) {
    return (id >> 16) <= 0x7FFF && (id & 0xFFFF) >= 1 && (id & 0xFFFF) <= 0x7FFF;
}

// The file's bytes. Entries must be in ascending id order without repeats,
// with groups and numbers from 1 to 32767 that readers can reach; 8-bit texts
// are written as UTF-8, the multibyte form of the server's locale. Anything
// else raises CatalogueError.
std::string write_catalogue(const std::vector<CatalogueEntry>& entries, platform::ByteOrder order,
                            TextKind kind);

} // namespace catalogue_compiler
