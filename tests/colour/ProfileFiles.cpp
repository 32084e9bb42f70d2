/*
 * Builds profile files in memory for the tests, moves them to and from disk, and reads values back
 * out. A header from header_bytes goes into profile_file, which adds the tag table and the data
 * and puts in the total size. A tag may override its offset or size, so a table can disagree with
 * the data that follows it.
 */
#include "ProfileFiles.h"

#include "TagCoding.h"
#include "colour/icc/iccHeader.h"
#include "colour/icc/iccSignature.h"

#include <ctime>
#include <fstream>
#include <iterator>

namespace colour_test {

// The array references accept only literals of four characters plus the terminator, so a signature
// of the wrong length does not compile.
Bytes header_bytes(uint32_t version, const char (&device)[5], const char (&space)[5],
                   const char (&pcs)[5]) {
    // tm_year counts from 1900 and tm_mon from 0. timegm reads the fields as UTC, so the bytes do
    // not depend on the machine's time zone.
    std::tm date{};
    date.tm_year = 101, date.tm_mon = 1, date.tm_mday = 3;
    iccHeader header(timegm(&date));
    header.version = version;
    header.set_device_class(icc_signature(device));
    header.set_color_space(icc_signature(space));
    header.set_pcs(icc_signature(pcs));
    return encode(header);
}

Bytes profile_file(const Bytes& header, const std::vector<RawTag>& tags) {
    // 128 bytes of header, 4 of tag count and 12 for each table entry: with two tags the data
    // starts at 156.
    const uint32_t data_start = uint32_t(132 + 12 * tags.size());
    ByteBuilder table;
    Bytes data;
    table.u32(uint32_t(tags.size()));
    for (const RawTag& tag : tags) {
        const uint32_t at = uint32_t(data_start + data.size());
        table.text(tag.signature)
            .u32(tag.offset.value_or(at))
            .u32(tag.size.value_or(uint32_t(tag.data.size())));
        // A tag with its own offset adds no data, so it can share another tag's bytes or point
        // outside the file.
        if (!tag.offset) {
            data.insert(data.end(), tag.data.begin(), tag.data.end());
            // Ten bytes grow to twelve. The table keeps the unpadded size, and data_start is
            // itself a multiple of 4, so the next offset is aligned in the file too.
            data.resize((data.size() + 3) / 4 * 4, 0);
        }
    }
    Bytes file = header;
    file.resize(128);
    const uint32_t total = uint32_t(data_start + data.size());
    for (int k = 0; k < 4; ++k)
        file[size_t(k)] = uint8_t(total >> (24 - 8 * k));
    const Bytes t = table;
    file.insert(file.end(), t.begin(), t.end());
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

void save(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

Bytes load(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // The stream buffer iterators keep whitespace bytes, which formatted reading would skip. A
    // file that cannot be opened gives an empty result.
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes tag_data(iccProfileIO& io, uint32_t signature) {
    std::unique_ptr<uint8_t[]> data;
    uint32_t size = 0;
    if (!io.get_tag_data(signature, data, size))
        return {};
    return Bytes(data.get(), data.get() + size);
}

uint32_t u32_at(const Bytes& bytes, size_t offset) {
    // at() throws when fewer than four bytes remain, so a short file fails the test instead of
    // reading past the end.
    return (uint32_t(bytes.at(offset)) << 24) | (uint32_t(bytes.at(offset + 1)) << 16) |
           (uint32_t(bytes.at(offset + 2)) << 8) | bytes.at(offset + 3);
}

} // namespace colour_test
