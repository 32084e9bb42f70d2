/*
 * Turns a roles record into a scrambled block of hexadecimal digits and back. encode lays out
 * text, filler and length, then scrambles; decode undoes these steps in reverse and rejects a
 * value whose digits, length or terminator do not fit.
 */
#include "core/RolesValue.h"

#include "core/HexText_private.h"
#include "core/RandomSource.h"
#include "platform/Unicode.h"

#include <array>
#include <cstdint>

namespace roles_value {
namespace {

using Block = std::array<uint8_t, block_size>;

// The fixed mask: a linear congruential sequence from a fixed seed.
const Block& mask() {
    static const Block bytes = [] {
        Block b{};
        uint32_t state = 0x56A1C3E5u;
        for (auto& byte : b) {
            // The unsigned arithmetic wraps at 32 bits. Stored values can be read back only while
            // the seed and both constants stay as they are.
            state = state * 1664525u + 1013904223u;
            byte = static_cast<uint8_t>(state >> 24);
        }
        return b;
    }();
    return bytes;
}

// Each byte is mixed with the mask and the scrambled byte before it, so the
// random filler changes every digit after the record as well.
void scramble(Block& b) {
    uint8_t previous = 0xA5;
    for (size_t i = 0; i < b.size(); ++i) {
        b[i] = static_cast<uint8_t>(b[i] ^ mask()[i] ^ previous);
        previous = b[i];
    }
}

void unscramble(Block& b) {
    uint8_t previous = 0xA5;
    for (size_t i = 0; i < b.size(); ++i) {
        // The chain runs over scrambled bytes, so this one is saved before it is overwritten; the
        // next byte needs it.
        const uint8_t scrambled = b[i];
        b[i] = static_cast<uint8_t>(b[i] ^ mask()[i] ^ previous);
        previous = scrambled;
    }
}

} // namespace

std::wstring encode(const std::wstring& record, RandomSource& random) {
    std::u16string units = platform::to_utf16(record);
    units.push_back(u'\0');
    // At the limit, 126 UTF-16 units and the terminator take 254 bytes, which leaves the block's
    // last byte free and still fits into it as the length.
    if (units.size() > max_record_chars)
        return {};
    const std::string bytes = platform::utf16_to_bytes(units, platform::ByteOrder::little_endian);
    Block block{};
    // Fills the whole block first; the record and the length then overwrite their parts, and the
    // rest stays random.
    random.fill(block);
    std::copy(bytes.begin(), bytes.end(), block.begin());
    block.back() = static_cast<uint8_t>(bytes.size());
    scramble(block);
    std::wstring digits;
    digits.reserve(2 * block_size);
    for (uint8_t b : block)
        hex_text::append(digits, b, 2);
    return digits;
}

std::optional<std::wstring> decode(const std::wstring& digits) {
    if (digits.size() != 2 * block_size)
        return std::nullopt;
    Block block{};
    if (!hex_text::read_bytes(digits, 0, block.data(), block_size))
        return std::nullopt;
    unscramble(block);
    const size_t length = block.back();
    // The length counts the terminator: "AB" is stored as 6, and an empty record as 2.
    if (length < 2 || length % 2 != 0 || length > 2 * max_record_chars)
        return std::nullopt;
    std::u16string units = platform::utf16_from_bytes(
        std::span<const uint8_t>(block.data(), length), platform::ByteOrder::little_endian);
    if (units.back() != u'\0')
        return std::nullopt;
    // Cuts at the first 0, which drops the terminator and anything behind an earlier 0.
    units.resize(units.find(u'\0'));
    return platform::from_utf16(units);
}

} // namespace roles_value
