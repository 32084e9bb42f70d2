/*
 * Extracts a profile name stored at a fixed offset in a colour tweak file. The path form loads no
 * more than the longest prefix the name can reach and passes it to the byte form, which checks
 * size, magic and count before it decodes; a failed check gives an empty string.
 */
#include "jobs/TweakProfileName.h"

#include "platform/KernelPath.h"
#include "platform/Unicode.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <vector>

namespace {

constexpr std::array<uint8_t, 4> magic = {0x59, 0x4D, 0x74, 0x6B}; // "YMtk"
constexpr size_t name_offset = 29;
// The count is a signed 16-bit number: at most 32767 units follow it.
constexpr size_t longest_file_part = name_offset + 2 + 2 * 32767;

} // namespace

std::wstring read_tweak_profile_name(std::span<const uint8_t> bytes) {
    if (bytes.size() < name_offset + 2 || !std::equal(magic.begin(), magic.end(), bytes.begin()))
        return std::wstring();
    // The low byte comes first: 05 00 is 5 units, while FF FF is -1 and is refused below together
    // with 0.
    const auto count = static_cast<int16_t>(uint16_t(bytes[name_offset]) | uint16_t(bytes[name_offset + 1]) << 8);
    if (count <= 0)
        return std::wstring();
    const size_t length = 2 * size_t(count);
    // At least 31 bytes are known to be there, so the subtraction cannot wrap. Five units take 10
    // bytes, so they need 41 in all.
    if (length > bytes.size() - (name_offset + 2))
        return std::wstring();
    return platform::from_utf16(platform::utf16_from_bytes(bytes.subspan(name_offset + 2, length),
                                                           platform::ByteOrder::little_endian));
}

std::wstring tweak_profile_name(const std::wstring& path) {
    const auto kernel = platform::kernel_path(path);
    if (!kernel)
        return std::wstring();
    std::ifstream in(*kernel, std::ios::binary);
    std::vector<uint8_t> bytes(longest_file_part);
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    // Cutting to the bytes read keeps the zero filling from passing as file content; a file that
    // did not open leaves none.
    bytes.resize(size_t(in.gcount()));
    return read_tweak_profile_name(bytes);
}
