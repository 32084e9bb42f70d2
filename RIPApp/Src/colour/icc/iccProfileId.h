#pragma once
// The profile id of a version-4 profile: the MD5 digest of the profile exactly
// as it is written (header with the total size already in place, tag table, tag
// data each padded to 4 bytes), except that the header's flags (bytes 44-47),
// rendering intent (64-67) and profile id (84-99) count as zeros. Profiles of
// versions below 4.0 carry 16 zero bytes instead.
//
// The profile writer feeds the header, then every following byte in file order,
// and takes the id before it writes the header out.

#include "iccMD5.h"

#include <array>
#include <cstdint>
#include <span>

class iccProfileId {
public:
    using Id = std::array<uint8_t, 16>;

    // The 128 header bytes as they will be written.
    explicit iccProfileId(std::span<const uint8_t, 128> header);

    // The bytes that follow the header, in file order, in any number of pieces.
    void add(std::span<const uint8_t> bytes);
    Id finish();

    // The id of a whole profile as written; zeros when it is shorter than a header.
    static Id of(std::span<const uint8_t> profile);

private:
    iccMD5 md5_;
    bool version4_;
};
