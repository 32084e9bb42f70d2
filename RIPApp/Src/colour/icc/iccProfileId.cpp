/*
 * Builds a profile's id by feeding MD5 piece by piece. The constructor digests a copy of the
 * header with three fields zeroed, add takes the bytes that follow, and finish closes the digest.
 * Below version 4, add does nothing and finish returns zeros. The static form runs the same three
 * steps over a whole profile.
 */
#include "iccProfileId.h"

#include <algorithm>

namespace {

constexpr uint32_t version_4 = 0x04000000;

struct ZeroedField {
    size_t offset;
    size_t size;
};
constexpr ZeroedField zeroed_fields[] = {{44, 4}, {64, 4}, {84, 16}}; // flags, intent, id

} // namespace

iccProfileId::iccProfileId(std::span<const uint8_t, 128> header) {
    // The version is big-endian, so bytes 4, 32, 0, 0 give 0x04200000, which passes, while 2, 64,
    // 0, 0 give 0x02400000, which does not.
    const uint32_t version = (uint32_t(header[8]) << 24) | (uint32_t(header[9]) << 16) |
                             (uint32_t(header[10]) << 8) | header[11];
    version4_ = version >= version_4;
    std::array<uint8_t, 128> copy;
    std::copy(header.begin(), header.end(), copy.begin());
    for (const auto& field : zeroed_fields)
        std::fill_n(copy.begin() + field.offset, field.size, uint8_t(0));
    md5_.update(copy);
}

void iccProfileId::add(std::span<const uint8_t> bytes) {
    if (version4_)
        md5_.update(bytes);
}

iccProfileId::Id iccProfileId::finish() {
    const Id digest = md5_.finish();
    return version4_ ? digest : Id{};
}

iccProfileId::Id iccProfileId::of(std::span<const uint8_t> profile) {
    if (profile.size() < 128)
        return Id{};
    iccProfileId id(profile.first<128>());
    id.add(profile.subspan(128));
    return id.finish();
}
