/*
 * Finds the 'desc' tag of an ICC profile and returns its ASCII text, from memory or from a file.
 * Both entry points share find_description, which checks the header and tag table and yields the
 * tag's place, and decode_description, which reads the text. The file version loads the header,
 * the table and the tag in separate steps instead of the whole profile. A failure at any step
 * gives nullopt.
 */
#include "colour/ProfileDescription.h"

#include "colour/icc/iccDescription.h"
#include "colour/icc/iccEioBuffer.h"
#include "colour/icc/iccHeader.h"
#include "colour/icc/iccSignature.h"
#include "platform/KernelPath.h"

#include <fstream>
#include <vector>

namespace {

constexpr uint32_t header_size = 128;
// An entry is three big-endian u32 values: signature, offset and size.
constexpr uint32_t tag_entry_size = 12;
constexpr uint32_t desc_signature = icc_signature("desc");

uint32_t big_endian_u32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

struct TagPlace {
    uint32_t offset;
    uint32_t size;
};

// The place of the description tag, checked against the profile's length;
// needs only the header and the tag table.
std::optional<TagPlace> find_description(std::span<const uint8_t> start, uint64_t profile_size) {
    if (start.size() < header_size + 4)
        return std::nullopt;
    iccEioBuffer header_bytes(start.first(header_size));
    iccHeader header(std::time_t(-1));
    if (!header.read(&header_bytes))
        return std::nullopt;
    const uint32_t count = big_endian_u32(start.data() + header_size);
    // Computed in 64 bits, since a large count times 12 would wrap in 32 bits and pass the check
    // below.
    const uint64_t table_end = header_size + 4 + uint64_t(count) * tag_entry_size;
    if (table_end > start.size())
        return std::nullopt;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* entry = start.data() + header_size + 4 + uint64_t(i) * tag_entry_size;
        // The first matching entry decides; when its place is bad, later ones are not tried.
        if (big_endian_u32(entry) != desc_signature)
            continue;
        const TagPlace place{big_endian_u32(entry + 4), big_endian_u32(entry + 8)};
        // The offset is checked first so that the subtraction cannot wrap. In a profile of 1000
        // bytes, offset 900 with size 200 fails because only 100 bytes remain.
        if (place.offset > profile_size || place.size > profile_size - place.offset)
            return std::nullopt;
        return place;
    }
    return std::nullopt;
}

std::optional<std::string> decode_description(std::span<const uint8_t> tag) {
    iccEioBuffer buffer(tag);
    iccDescription description;
    if (!description.read(&buffer))
        return std::nullopt;
    return description.ascii_string();
}

} // namespace

std::optional<std::string> read_profile_description(std::span<const uint8_t> profile) {
    const auto place = find_description(profile, profile.size());
    if (!place)
        return std::nullopt;
    return decode_description(profile.subspan(place->offset, place->size));
}

std::optional<std::string> read_profile_description_file(const std::wstring& path) {
    const auto kernel = platform::kernel_path(path);
    if (!kernel)
        return std::nullopt;
    std::ifstream file(*kernel, std::ios::binary);
    if (!file)
        return std::nullopt;
    file.seekg(0, std::ios::end);
    const std::streamoff end = file.tellg();
    // Covers an empty file and the -1 that tellg returns on failure.
    if (end <= 0)
        return std::nullopt;
    const uint64_t size = uint64_t(end);

    // The header and the count first, then the table, each bounded by the file.
    std::vector<uint8_t> start(std::min<uint64_t>(size, header_size + 4));
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(start.data()), std::streamsize(start.size())))
        return std::nullopt;
    // A file too short for the count skips this step and is turned down by find_description.
    if (start.size() == header_size + 4) {
        const uint64_t count = big_endian_u32(start.data() + header_size);
        // Keeps a false count from forcing a huge allocation. A file of 1000 bytes claiming 100
        // entries asks for 1200 but gets the 868 that remain, and find_description then refuses
        // the table as incomplete.
        const uint64_t table = std::min<uint64_t>(count * tag_entry_size, size - start.size());
        start.resize(start.size() + table);
        if (!file.read(reinterpret_cast<char*>(start.data()) + header_size + 4, std::streamsize(table)))
            return std::nullopt;
    }
    const auto place = find_description(start, size);
    if (!place)
        return std::nullopt;
    // find_description has bounded the size by the file's length, so this allocation cannot exceed
    // it.
    std::vector<uint8_t> tag(place->size);
    file.seekg(std::streamoff(place->offset));
    if (!file.read(reinterpret_cast<char*>(tag.data()), std::streamsize(tag.size())))
        return std::nullopt;
    return decode_description(tag);
}
