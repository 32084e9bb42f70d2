/*
 * Checks how the two measurement classes turn flat 16-bit arrays into lists of patches and back.
 * An array starts with the patch count; the channel count is not stored and has to follow from the
 * length. Each class gets a load, a check of the decoded lists and a save that is compared with
 * the input. The refusal tests then edit the lists through their accessors to reach states that
 * save must reject.
 */
#include "colour/icc/RelCIELab.h"
#include "colour/icc/vcMeasuredLabData.h"
#include "colour/icc/vcScannedRgbData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

const Coord3 d50(96.42, 100.0, 82.49);

DeviceCoord device(std::initializer_list<double> values) {
    DeviceCoord d(int(values.size()));
    int j = 0;
    for (double v : values)
        d[j++] = v;
    return d;
}

// Lab in the version 2 encoding.
std::vector<uint16_t> lab16(double l, double a, double b) {
    // L of 100 becomes 65280, and an a or b of 0 becomes 32768. The casts truncate, so 0.5 is
    // added to round: an L of 94 gives 61363.2 and is stored as 61363.
    return {uint16_t(l * 652.8 + 0.5), uint16_t((a + 128) * 256 + 0.5),
            uint16_t((b + 128) * 256 + 0.5)};
}

} // namespace

TEST(ScannedRgbData, LoadsAndSavesItsArray) {
    // Two patches of four channels: stride 7.
    const std::vector<uint16_t> array = {2,     0, 65535, 13107, 100, 11, 22, 33,
                                         65535, 0, 0,     1,     44,  55, 66};
    vcScannedRgbData data;
    ASSERT_TRUE(data.load(array));
    ASSERT_EQ(data.device_values().size(), 2u);
    // Four channels follow from the length: 14 values after the count make 7 for each of 2
    // patches, less 3 scanned values.
    EXPECT_EQ(data.device_values()[0].count(), 4);
    EXPECT_EQ(data.device_values()[0][1], 1.0);
    EXPECT_DOUBLE_EQ(data.device_values()[0][2], 0.2);
    EXPECT_EQ(data.scanned_values()[1], (std::array<uint16_t, 3>{44, 55, 66}));

    std::vector<uint16_t> saved;
    ASSERT_TRUE(data.save(saved));
    EXPECT_EQ(saved, array);

    data.clear();
    EXPECT_TRUE(data.device_values().empty());
    EXPECT_TRUE(data.scanned_values().empty());
}

TEST(ScannedRgbData, RefusesArraysItCannotDivideAndInconsistentLists) {
    vcScannedRgbData data;
    EXPECT_FALSE(data.load({}));
    // Five values are left after the count, which three patches cannot share evenly.
    EXPECT_FALSE(data.load({3, 1, 2, 3, 4, 5})) << "three patches need nine values";
    EXPECT_TRUE(data.device_values().empty());
    EXPECT_TRUE(data.load({0, 9, 9})) << "no patches";
    EXPECT_TRUE(data.device_values().empty());

    ASSERT_TRUE(data.load({1, 5, 6, 7, 8}));
    data.device_values().push_back(device({0.5}));
    // The output starts filled so that the emptiness check below proves a refused save clears it.
    std::vector<uint16_t> out = {1, 2, 3};
    EXPECT_FALSE(data.save(out)) << "two device entries, one scanned entry";
    EXPECT_TRUE(out.empty());

    data.scanned_values().push_back({1, 2, 3});
    // Both lists now have two entries, so only the differing channel counts, one and two, can
    // cause the refusal.
    data.device_values()[1] = device({0.5, 0.5});
    EXPECT_FALSE(data.save(out)) << "entries of different channel counts";
}

TEST(MeasuredLabData, LoadsRelativeToTheIlluminantAndSavesRelativeToTheMedia) {
    // N = 2 patches of two channels: length 14, stride 5.
    std::vector<uint16_t> array = {2};
    for (uint16_t v : lab16(94, 1, -4))
        array.push_back(v);
    array.insert(array.end(), {0, 65535});
    for (uint16_t v : lab16(100, 0, 0))
        array.push_back(v);
    array.insert(array.end(), {32768, 16384});
    for (uint16_t v : lab16(40, 20, -30))
        array.push_back(v);
    ASSERT_EQ(array.size(), 14u);

    vcMeasuredLabData data;
    ASSERT_TRUE(data.load(array, d50));
    EXPECT_EQ(data.illuminant_white(), d50);
    ASSERT_EQ(data.device_values().size(), 2u);
    EXPECT_EQ(data.device_values()[0][1], 1.0);
    // 32768 / 65535 is slightly above one half, hence the tolerance.
    EXPECT_NEAR(data.device_values()[1][0], 0.5, 1e-4);

    // The media white, relative to the illuminant, is the media white's Lab;
    // so is a patch that was 100, 0, 0 relative to the media.
    const CIELab against_d50(d50);
    const Coord3 media = against_d50.to_lab(data.media_white());
    // The tolerances allow for the encoding: one step is 1/652.8, about 0.0015, in L and 1/256,
    // about 0.0039, in a and b.
    EXPECT_NEAR(media.x, 94, 2e-3);
    EXPECT_NEAR(media.y, 1, 4e-3);
    EXPECT_NEAR(media.z, -4, 4e-3);
    EXPECT_NEAR(data.lab_values()[0].x, media.x, 1e-9);
    EXPECT_NEAR(data.lab_values()[0].y, media.y, 1e-9);
    // Goes back to XYZ through the illuminant and then to Lab through the media white, which must
    // return the numbers put into the array.
    const Coord3 patch =
        RelCIELab(data.media_white()).to_lab(against_d50.to_xyz(data.lab_values()[1]));
    EXPECT_NEAR(patch.x, 40, 2e-3);
    EXPECT_NEAR(patch.y, 20, 4e-3);

    std::vector<uint16_t> saved;
    ASSERT_TRUE(data.save(saved));
    ASSERT_EQ(saved.size(), array.size());
    for (size_t i = 0; i < saved.size(); ++i)
        EXPECT_LE(std::abs(int(saved[i]) - int(array[i])), 1) << "value " << i;
}

TEST(MeasuredLabData, ClampsWhatItSaves) {
    // The media white is the illuminant white: media and illuminant Lab agree.
    std::vector<uint16_t> array = {1};
    for (uint16_t v : lab16(100, 0, 0))
        array.push_back(v);
    array.push_back(100);
    for (uint16_t v : lab16(50, 0, 0))
        array.push_back(v);
    vcMeasuredLabData data;
    ASSERT_TRUE(data.load(array, d50));
    // An L of 102 would encode as 66586, too large for 16 bits. An a of 127.5 would still fit as
    // 65408, so its limit of 127 is a rule of its own.
    data.lab_values()[0] = Coord3(102, 127.5, -140);
    std::vector<uint16_t> saved;
    ASSERT_TRUE(data.save(saved));
    ASSERT_EQ(saved.size(), 8u);
    EXPECT_EQ(saved[5], 65280) << "L clamped to 100";
    EXPECT_EQ(saved[6], 65280) << "a clamped to 127";
    EXPECT_EQ(saved[7], 0) << "b clamped to -128";
}

TEST(MeasuredLabData, RefusesArraysItCannotDivideAndInconsistentLists) {
    vcMeasuredLabData data;
    EXPECT_FALSE(data.load({1, 2, 3}, d50)) << "shorter than N and the media white";
    EXPECT_FALSE(data.load({2, 1, 1, 1, 5, 5, 5}, d50));
    EXPECT_TRUE(data.device_values().empty());

    std::vector<uint16_t> array = {1, 65280, 32768, 32768, 0, 0, 0, 1, 2, 3};
    ASSERT_TRUE(data.load(array, d50));
    ASSERT_EQ(data.device_values()[0].count(), 3);
    data.device_values().push_back(device({0.1, 0.2, 0.3}));
    data.device_values().push_back(device({0.1, 0.2, 0.3}));
    data.lab_values().push_back({50, 0, 0});
    std::vector<uint16_t> out = {7};
    EXPECT_FALSE(data.save(out)) << "three device entries, two Lab entries";
    EXPECT_TRUE(out.empty());

    // More patches than a 16-bit array holds.
    data.clear();
    // The lists agree and the patch count fits in 16 bits, but the whole array would need 4 +
    // 10000 * 7 = 70004 values.
    for (int i = 0; i < 10000; ++i) {
        data.device_values().push_back(device({0.1, 0.2, 0.3, 0.4}));
        data.lab_values().push_back({50, 0, 0});
    }
    EXPECT_FALSE(data.save(out));
    EXPECT_TRUE(out.empty());
}
