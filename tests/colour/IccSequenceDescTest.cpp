/*
 * Pins down how a profile sequence tag is built, written and parsed: default records against bytes
 * spelled out by hand, then round trips, damaged copies and an exchange with LittleCMS in both
 * directions. Reading adds to the records an object already holds, so the counts expected after a
 * read depend on what it held before.
 */
#include "colour/icc/iccSequenceDesc.h"

#include "GoldenBytes.h"
#include "Lcms.h"
#include "TagCoding.h"

#include <gtest/gtest.h>

using namespace colour_test;

namespace {

// A default description: no texts, 67 zero ScriptCode bytes.
Bytes empty_desc() {
    // These fields come to 90 bytes: 4 for the type, 16 for four zero words, 3 for the u16 and u8,
    // then the 67.
    return ByteBuilder().sig("desc").u32(0).u32(0).u32(0).u32(0).u16(0).u8(0).zeros(67);
}

iccDescription ascii(const char* text) {
    iccDescription d;
    d.set_ascii(text);
    return d;
}

} // namespace

TEST(IccSequenceDesc, TwoDefaultRecords) {
    iccSequenceDesc s;
    ASSERT_TRUE(s.add_default_record());
    ASSERT_TRUE(s.add_default_record());
    // The 12-byte head plus two records of 200 bytes, each with 20 bytes of fixed fields and two
    // 90-byte empty descriptions: 12 + 2 * 200 = 412.
    EXPECT_EQ(s.encoded_size(), 412u);
    ByteBuilder expected;
    expected.sig("pseq").u32(0).u32(2);
    for (int i = 0; i < 2; ++i)
        expected.u32(0x20202020).u32(0).u32(0).u32(0).u32(0).raw(empty_desc()).raw(empty_desc());
    EXPECT_TRUE(same_bytes(encode(s), expected));
    EXPECT_FALSE(s.write(nullptr));
}

TEST(IccSequenceDesc, ReadingAppends) {
    iccSequenceDesc written;
    written.add_record(0x41424344, 0x4D4F444C, 1, 2, 0x696A6574, ascii("Maker"), ascii("Model"));
    written.add_record(0x20202020, 0, 0, 0, 0, ascii(""), ascii("Second model"));
    written.add_record(7, 8, 9, 10, 11, ascii("Third"), iccDescription());
    const Bytes tag = encode(written);

    iccSequenceDesc s;
    // Two records exist before the read, so the three from the tag land at indices 2, 3 and 4 and
    // the count becomes 5.
    s.add_default_record();
    s.add_default_record();
    ASSERT_TRUE(decode(tag, s));
    ASSERT_EQ(s.count(), 5u);
    const auto& r = s.record(2);
    EXPECT_EQ(r.manufacturer, 0x41424344u);
    EXPECT_EQ(r.model, 0x4D4F444Cu);
    EXPECT_EQ(r.attributes[0], 1u);
    EXPECT_EQ(r.attributes[1], 2u);
    EXPECT_EQ(r.technology, 0x696A6574u);
    EXPECT_EQ(r.manufacturer_description.ascii_string(), "Maker");
    EXPECT_EQ(r.model_description.ascii_string(), "Model");
    EXPECT_EQ(s.record(3).model_description.ascii_string(), "Second model");
    EXPECT_EQ(s.record(4).technology, 11u);
}

TEST(IccSequenceDesc, DamagedTags) {
    iccSequenceDesc one;
    one.add_record(1, 2, 3, 4, 5, ascii("a"), ascii("b"));
    one.add_record(6, 7, 8, 9, 10, ascii("c"), ascii("d"));
    const Bytes good = encode(one);

    // A record whose description has another type fails the read but the
    // records after it are still taken.
    Bytes bad_desc = good;
    // Offset 32 is the 12-byte head plus 20 bytes of fixed fields, where the first record's first
    // description begins.
    bad_desc[32] = 'X'; // the first record's model description type
    iccSequenceDesc s;
    EXPECT_FALSE(decode(bad_desc, s));
    EXPECT_EQ(s.count(), 2u);

    // A count far beyond the tag ends at the end of the tag.
    Bytes huge = good;
    // The count is big-endian in bytes 8 to 11, so 2 becomes 0xFF000002 while the data still holds
    // two records.
    huge[8] = 0xFF;
    iccSequenceDesc big;
    EXPECT_FALSE(decode(huge, big));
    EXPECT_LE(big.count(), 2u);

    Bytes wrong_type = good;
    wrong_type[0] = 'q';
    iccSequenceDesc none;
    EXPECT_FALSE(decode(wrong_type, none));
    // Six bytes end inside the 8 bytes of type and reserved word. `none` is reused for all three
    // failures, so the final count shows that none of them added a record.
    EXPECT_FALSE(decode(Bytes(good.begin(), good.begin() + 6), none));
    EXPECT_FALSE(none.read(nullptr));
    EXPECT_EQ(none.count(), 0u);
}

TEST(IccSequenceDesc, LittleCmsAgrees) {
    // LittleCMS' sequence read by us: it pads each description to 4 bytes.
    cmsSEQ* seq = cmsAllocProfileSequenceDescription(nullptr, 2);
    for (cmsUInt32Number i = 0; i < 2; ++i) {
        seq->seq[i].deviceMfg = 0x56524E58 + i;
        seq->seq[i].deviceModel = 0x30303031 + i;
        seq->seq[i].attributes = 0x0000000100000002ull;
        seq->seq[i].technology = cmsSigInkJetPrinter;
        seq->seq[i].Manufacturer = cmsMLUalloc(nullptr, 1);
        seq->seq[i].Model = cmsMLUalloc(nullptr, 1);
        cmsMLUsetASCII(seq->seq[i].Manufacturer, "en", "US", i ? "Maker B" : "Maker A");
        cmsMLUsetASCII(seq->seq[i].Model, "en", "US", i ? "Model B 12" : "Model A");
    }
    // In a version-2 profile LittleCMS stores the texts as 'desc' descriptions; version 4 would
    // use another type.
    const Profile lcms(cmsCreateLab2Profile(nullptr));
    ASSERT_TRUE(cmsWriteTag(lcms.get(), cmsSigProfileSequenceDescTag, seq));
    // cmsWriteTag keeps its own copy, so the sequence can be freed before the profile is saved.
    cmsFreeProfileSequenceDescription(seq);
    const Profile reopened = open_profile(save_profile(lcms.get()));
    iccSequenceDesc theirs;
    ASSERT_TRUE(decode(raw_tag(reopened.get(), cmsSigProfileSequenceDescTag), theirs));
    ASSERT_EQ(theirs.count(), 2u);
    EXPECT_EQ(theirs.record(1).manufacturer, 0x56524E59u);
    // The 64-bit attributes 0x0000000100000002 split into two words, the high one first: 1, then
    // 2.
    EXPECT_EQ(theirs.record(0).attributes[0], 1u);
    EXPECT_EQ(theirs.record(0).attributes[1], 2u);
    EXPECT_EQ(theirs.record(0).technology, uint32_t(cmsSigInkJetPrinter));
    EXPECT_EQ(theirs.record(0).manufacturer_description.ascii_string(), "Maker A");
    EXPECT_EQ(theirs.record(1).model_description.ascii_string(), "Model B 12");

    // Ours read by LittleCMS.
    iccSequenceDesc ours;
    ours.add_default_record();
    ours.add_record(0x41424344, 0x45464748, 0, 5, 0x6F666673, ascii("Press"), ascii("Proofer"));
    const Profile back = profile_with_raw_tag(cmsSigProfileSequenceDescTag, encode(ours));
    // The sequence belongs to `back`, which must stay open while `read` is used.
    const auto* read =
        static_cast<const cmsSEQ*>(cmsReadTag(back.get(), cmsSigProfileSequenceDescTag));
    ASSERT_TRUE(read);
    ASSERT_EQ(read->n, 2u);
    EXPECT_EQ(read->seq[0].deviceMfg, 0x20202020u);
    EXPECT_EQ(read->seq[1].deviceModel, 0x45464748u);
    EXPECT_EQ(read->seq[1].attributes, 5ull);
    char text[32] = {};
    cmsMLUgetASCII(read->seq[1].Model, cmsNoLanguage, cmsNoCountry, text, sizeof text);
    EXPECT_STREQ(text, "Proofer");
}
