#pragma once
// The 'desc' text of an ICC profile held in memory: the header must read as a
// profile header, the tag table must lie inside the data, and the 'desc' tag
// must be a text description. Every count and offset is bounded by the data.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

// The ASCII text of the profile's description tag; nothing when the data is no
// readable profile or has no such tag.
std::optional<std::string> read_profile_description(std::span<const uint8_t> profile);

// The same for a file, read no further than the description needs.
std::optional<std::string> read_profile_description_file(const std::wstring& path);
