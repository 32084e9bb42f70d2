#include "colour/icc/iccProfileId.h"

#include "GoldenBytes.h"
#include "Lcms.h"
#include "colour/icc/iccEioBuffer.h"
#include "colour/icc/iccHeader.h"
#include "colour/icc/iccSignature.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

using namespace colour_test;

namespace {

// A small profile as the writer lays it out: a header, a table of one tag and
// the tag's data padded to 4 bytes.
Bytes small_profile(uint32_t version) {
    iccHeader header(std::time_t(1700000000));
    header.version = version;
    header.set_device_class(icc_signature("mntr"));
    header.set_color_space(icc_signature("RGB "));
    header.set_pcs(icc_signature("XYZ "));
    header.size = 128 + 4 + 12 + 12;
    Bytes profile(128);
    iccEioBuffer buffer(profile.data(), 128);
    header.write(&buffer);
    const Bytes rest =
        ByteBuilder().u32(1).sig("cprt").u32(144).u32(9).sig("text").u32(0).u8('V').zeros(3);
    profile.insert(profile.end(), rest.begin(), rest.end());
    return profile;
}

} // namespace

TEST(IccProfileId, IgnoresFlagsIntentAndIdButNothingElse) {
    const Bytes profile = small_profile(0x04300000);
    const auto id = iccProfileId::of(profile);
    EXPECT_NE(id, iccProfileId::Id{});

    // The digest is that of the profile with the three fields zeroed.
    Bytes zeroed = profile;
    std::fill_n(zeroed.begin() + 44, 4, 0);
    std::fill_n(zeroed.begin() + 64, 4, 0);
    std::fill_n(zeroed.begin() + 84, 16, 0);
    EXPECT_EQ(id, iccMD5::of(zeroed));

    for (size_t offset = 0; offset < profile.size(); ++offset) {
        Bytes changed = profile;
        changed[offset] ^= 0x01;
        // The version sits in bytes 8-11; its lowest byte leaves it at 4.3.
        const bool ignored = (offset >= 44 && offset < 48) || (offset >= 64 && offset < 68) ||
                             (offset >= 84 && offset < 100);
        if (ignored)
            EXPECT_EQ(iccProfileId::of(changed), id) << "offset " << offset;
        else
            EXPECT_NE(iccProfileId::of(changed), id) << "offset " << offset;
    }
}

TEST(IccProfileId, FedInPiecesOrOldVersions) {
    const Bytes profile = small_profile(0x04200000);
    iccProfileId pieces(std::span<const uint8_t, 128>(profile.data(), 128));
    pieces.add(std::span(profile).subspan(128, 4));
    pieces.add(std::span(profile).subspan(132));
    EXPECT_EQ(pieces.finish(), iccProfileId::of(profile));

    EXPECT_EQ(iccProfileId::of(small_profile(0x02100000)), iccProfileId::Id{});
    EXPECT_EQ(iccProfileId::of(small_profile(0x03FFFFFF)), iccProfileId::Id{});
    EXPECT_EQ(iccProfileId::of(Bytes(127, 4)), iccProfileId::Id{});
}

TEST(IccProfileId, AgreesWithLittleCms) {
    for (auto make :
         {+[] { return cmsCreate_sRGBProfile(); }, +[] { return cmsCreateLab4Profile(nullptr); },
          +[] { return cmsCreateXYZProfile(); }}) {
        const Profile lcms(make());
        // LittleCMS zeroes the attributes (bytes 56-63) where ICC.1 and we zero
        // the flags: with both left 0 the two digests must agree.
        cmsSetHeaderRenderingIntent(lcms.get(), 1);
        ASSERT_TRUE(cmsMD5computeID(lcms.get()));
        const Bytes bytes = save_profile(lcms.get());
        iccProfileId::Id stored;
        cmsGetHeaderProfileID(lcms.get(), stored.data());
        ASSERT_NE(stored, iccProfileId::Id{});
        EXPECT_TRUE(std::equal(stored.begin(), stored.end(), bytes.begin() + 84));
        EXPECT_EQ(iccProfileId::of(bytes), stored);
    }
}

// A profile made elsewhere, colord's sRGB, carries the id its maker computed.
TEST(IccProfileId, AShippedProfileHasTheIdItCarries) {
    const std::string path = "/usr/share/color/icc/colord/sRGB.icc";
    std::ifstream file(path, std::ios::binary);
    ASSERT_TRUE(file) << path;
    const Bytes profile{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    ASSERT_EQ(profile.size(), 20420u);
    const iccProfileId::Id expected = {0x62, 0x09, 0xe0, 0xee, 0xe0, 0x5d, 0x1d, 0xa9,
                                       0xdf, 0x7b, 0x4e, 0x3c, 0x2d, 0xa3, 0x3f, 0x62};
    EXPECT_EQ(iccProfileId::of(profile), expected);
}
