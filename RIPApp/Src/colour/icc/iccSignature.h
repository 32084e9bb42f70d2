#pragma once
// Four-character ICC signatures as 32-bit values, the first character in the
// most significant byte, as they stand in a profile file.

#include <cstdint>

constexpr uint32_t icc_signature(const char (&text)[5]) {
    return (uint32_t(uint8_t(text[0])) << 24) | (uint32_t(uint8_t(text[1])) << 16) |
           (uint32_t(uint8_t(text[2])) << 8) | uint32_t(uint8_t(text[3]));
}

// The value a signature field holds when it names nothing the library accepts.
constexpr uint32_t icc_no_signature = 0xFFFFFFFFu;
