/*
 * Builds the bytes of a small ICC profile in memory: header first, then a table with one tag, then
 * that tag's data. The description is encoded first, because its size decides both the table entry
 * and the total size the header carries. Nothing touches the disk; the caller gets the bytes as a
 * string.
 */
#include "support/TestProfiles.h"

#include "colour/icc/iccDescription.h"
#include "colour/icc/iccEioBuffer.h"
#include "colour/icc/iccHeader.h"
#include "colour/icc/iccSignature.h"

#include <algorithm>
#include <ctime>
#include <vector>

namespace test_support {

namespace {

// Appends v with its highest byte first, as ICC files store numbers: 144 becomes 00 00 00 90.
void put_u32(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out += char((v >> shift) & 0xFF);
}

} // namespace

std::string make_profile(const char* description, const char* device_class) {
    iccHeader header(std::time_t(-1));
    // Reads exactly four characters, so device_class must have at least that many. The uint8_t
    // casts keep a negative char from spreading sign bits over the other bytes.
    header.set_device_class(uint32_t(uint8_t(device_class[0])) << 24 |
                            uint32_t(uint8_t(device_class[1])) << 16 |
                            uint32_t(uint8_t(device_class[2])) << 8 | uint8_t(device_class[3]));
    header.set_color_space(icc_signature("CMYK"));
    header.set_pcs(icc_signature("Lab "));
    header.file_signature = icc_signature("acsp");
    iccDescription desc;
    desc.set_ascii(description);
    const uint32_t tag_size = desc.encoded_size();
    // The tag's data follows the 128-byte header, the 4-byte tag count and one 12-byte entry
    // (signature, offset, size), so it starts at 144. A second tag would move it by 12.
    const uint32_t tag_offset = 128 + 4 + 12;
    header.size = tag_offset + tag_size;

    std::vector<uint8_t> bytes(header.size);
    iccEioBuffer head(bytes.data(), 128);
    header.write(&head);
    std::string table;
    put_u32(table, 1);
    put_u32(table, icc_signature("desc"));
    put_u32(table, tag_offset);
    put_u32(table, tag_size);
    std::copy(table.begin(), table.end(), bytes.begin() + 128);
    iccEioBuffer tag(bytes.data() + tag_offset, tag_size);
    desc.write(&tag);
    return std::string(bytes.begin(), bytes.end());
}

} // namespace test_support
