#include "core/RolesValue.h"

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
        const uint8_t scrambled = b[i];
        b[i] = static_cast<uint8_t>(b[i] ^ mask()[i] ^ previous);
        previous = scrambled;
    }
}

int hex_value(wchar_t c) {
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    return -1;
}

} // namespace

std::wstring encode(const std::wstring& record, RandomSource& random) {
    std::u16string units = platform::to_utf16(record);
    units.push_back(u'\0');
    if (units.size() > max_record_chars)
        return {};
    const std::string bytes =
        platform::utf16_to_bytes(units, platform::ByteOrder::little_endian);
    Block block{};
    random.fill(block);
    std::copy(bytes.begin(), bytes.end(), block.begin());
    block.back() = static_cast<uint8_t>(bytes.size());
    scramble(block);
    static constexpr wchar_t hex[] = L"0123456789ABCDEF";
    std::wstring digits;
    digits.reserve(2 * block_size);
    for (uint8_t b : block) {
        digits += hex[b >> 4];
        digits += hex[b & 0xF];
    }
    return digits;
}

std::optional<std::wstring> decode(const std::wstring& digits) {
    if (digits.size() != 2 * block_size)
        return std::nullopt;
    Block block{};
    for (size_t i = 0; i < block_size; ++i) {
        const int high = hex_value(digits[2 * i]);
        const int low = hex_value(digits[2 * i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        block[i] = static_cast<uint8_t>(high << 4 | low);
    }
    unscramble(block);
    const size_t length = block.back();
    if (length < 2 || length % 2 != 0 || length > 2 * max_record_chars)
        return std::nullopt;
    std::u16string units =
        platform::utf16_from_bytes(std::span<const uint8_t>(block.data(), length),
                                   platform::ByteOrder::little_endian);
    if (units.back() != u'\0')
        return std::nullopt;
    units.resize(units.find(u'\0'));
    return platform::from_utf16(units);
}

} // namespace roles_value
