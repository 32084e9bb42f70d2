#pragma once
// Profile files laid out field by field for the profile I/O tests, and files
// in and out of a test's folder.

#include "GoldenBytes.h"
#include "colour/icc/iccProfileIO.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace colour_test {

// A valid header of the version, device class and spaces, dated 2001-02-03.
Bytes header_bytes(uint32_t version = 0x02100000, const char (&device)[5] = "prtr",
                   const char (&space)[5] = "CMYK", const char (&pcs)[5] = "Lab ");

struct RawTag {
    std::string signature;
    Bytes data;
    // From the start of the file; by default the next multiple of 4.
    std::optional<uint32_t> offset = std::nullopt;
    std::optional<uint32_t> size = std::nullopt;
};

// Header (total size put in), count, table and data, each padded to 4 bytes.
Bytes profile_file(const Bytes& header, const std::vector<RawTag>& tags);

void save(const std::filesystem::path& path, const Bytes& bytes);
Bytes load(const std::filesystem::path& path);

// A tag's bytes as the profile I/O hands them out; empty when absent.
Bytes tag_data(iccProfileIO& io, uint32_t signature);

// Four bytes at an offset, big-endian.
uint32_t u32_at(const Bytes& bytes, size_t offset);

} // namespace colour_test
