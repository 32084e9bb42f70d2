/*
 * Checks the three parts of a 'desc' tag as iccDescription holds them: ASCII text, Unicode text
 * with a language code, and a ScriptCode block of fixed size. RawDesc lays out tags without using
 * the class, so its encoder and decoder are both measured against the same bytes, and then against
 * LittleCMS. A wrong type fails the read and changes nothing, while damage further on still
 * returns true and keeps the ASCII text if that was whole.
 */
#include "colour/icc/iccDescription.h"

#include "GoldenBytes.h"
#include "Lcms.h"
#include "TagCoding.h"

#include <gtest/gtest.h>

#include <functional>

using namespace colour_test;

namespace {

// A 'desc' tag from its parts, laid out field by field.
struct RawDesc {
    const char* type = "desc";
    Bytes ascii;                    // stored bytes, NUL included when wanted
    uint32_t language = 0x656E5553; // "enUS"
    std::vector<uint16_t> unicode;  // stored units, terminator included when wanted
    uint16_t script_code = 0;
    uint8_t script_count = 0;
    Bytes script = Bytes(67, 0);

    // Both text counts come from the vectors, while script_count is written as given and may
    // disagree with the block behind it. The fixed fields take 12 + 8 + 70 = 90 bytes; text adds
    // one byte per ASCII character and two per Unicode unit, terminators included.
    Bytes bytes() const {
        ByteBuilder b;
        b.text(std::string(type, 4)).u32(0).u32(uint32_t(ascii.size())).raw(ascii);
        b.u32(language).u32(uint32_t(unicode.size()));
        for (uint16_t u : unicode)
            b.u16(u);
        b.u16(script_code).u8(script_count).raw(script);
        return b;
    }
};

// The terminator is part of the stored count, so "Proof" becomes six bytes.
Bytes ascii_of(const std::string& s) {
    Bytes b(s.begin(), s.end());
    b.push_back(0);
    return b;
}

// Byte i holds i + 1, so none is zero and a cleared byte cannot be mistaken for a kept one.
Bytes counting(size_t n) {
    Bytes b(67, 0);
    for (size_t i = 0; i < 67; ++i)
        b[i] = uint8_t(i + 1);
    return b;
}

} // namespace

TEST(IccDescription, EncodingsFromTheirParts) {
    iccDescription ascii_only;
    ASSERT_TRUE(ascii_only.set_ascii("Baseline Linearization"));
    // The sum is 90 fixed bytes, 22 characters and their NUL.
    EXPECT_EQ(ascii_only.encoded_size(), 113u);
    RawDesc expected;
    expected.ascii = ascii_of("Baseline Linearization");
    // RawDesc starts with a language set, but a description without Unicode text writes 0 there.
    expected.language = 0;
    EXPECT_TRUE(same_bytes(encode(ascii_only), expected.bytes()));

    iccDescription empty;
    EXPECT_EQ(empty.encoded_size(), 90u);
    RawDesc none;
    none.language = 0;
    EXPECT_TRUE(same_bytes(encode(empty), none.bytes()));

    // A character beyond the BMP is counted in UTF-16 units.
    iccDescription wide;
    wide.set_unicode(0x66724652, L"Imprim\u00E9 \U0001F5A8");
    // Eight units up to the space, two surrogates for U+1F5A8 and the terminator make 11 units of
    // two bytes.
    EXPECT_EQ(wide.encoded_size(), 90u + 2 * 11);
    RawDesc units;
    units.language = 0x66724652;
    units.unicode = {'I', 'm', 'p', 'r', 'i', 'm', 0xE9, ' ', 0xD83D, 0xDDA8, 0};
    EXPECT_TRUE(same_bytes(encode(wide), units.bytes()));
    EXPECT_FALSE(wide.write(nullptr));
}

TEST(IccDescription, ReadCases) {
    struct Case {
        const char* name;
        std::function<void(RawDesc&)> change;
        std::function<void(const iccDescription&)> check;
    };
    const Case cases[] = {
        {"everything",
         [](RawDesc& r) {
             r.ascii = ascii_of("Proof");
             r.unicode = {'P', 'r', 0};
             r.script_code = 7;
             r.script_count = 4;
             r.script = counting(67);
         },
         [](const iccDescription& d) {
             EXPECT_EQ(d.ascii_string(), "Proof");
             EXPECT_EQ(d.unicode_language(), 0x656E5553u);
             EXPECT_EQ(d.unicode_text(), L"Pr");
             EXPECT_EQ(d.script_code(), 7);
             EXPECT_EQ(d.script_count(), 4);
             EXPECT_EQ(d.script_bytes()[3], 4);
             EXPECT_EQ(d.script_bytes()[4], 0) << "bytes beyond the count are not kept";
         }},
        {"ASCII and Unicode counts 0", [](RawDesc&) {},
         [](const iccDescription& d) {
             EXPECT_FALSE(d.has_ascii());
             EXPECT_EQ(d.ascii_string(), "");
             EXPECT_EQ(d.unicode_text(), L"") << "the text held before is gone";
         }},
        {"ASCII without its NUL",
         [](RawDesc& r) {
             // The other parts are filled in as well, because a text without its NUL makes the
             // reader give up everything behind it too.
             r.ascii = {'a', 'b'};
             r.unicode = {'x', 0};
             r.script_count = 3;
         },
         [](const iccDescription& d) {
             EXPECT_FALSE(d.has_ascii());
             EXPECT_EQ(d.unicode_language(), 0u);
             EXPECT_EQ(d.unicode_text(), L"");
             EXPECT_EQ(d.script_count(), 0);
         }},
        {"Unicode A B NUL",
         [](RawDesc& r) {
             r.unicode = {'A', 'B', 0};
         },
         [](const iccDescription& d) { EXPECT_EQ(d.unicode_text(), L"AB"); }},
        {"Unicode A B C",
         [](RawDesc& r) {
             // Unlike the ASCII text, the Unicode text needs no terminator: all three units are
             // kept.
             r.unicode = {'A', 'B', 'C'};
         },
         [](const iccDescription& d) { EXPECT_EQ(d.unicode_text(), L"ABC"); }},
        {"ScriptCode count 80",
         [](RawDesc& r) {
             // The count is kept even though it exceeds the block, so it must not be used as a
             // length for the 67 bytes.
             r.script_count = 80;
             r.script = counting(67);
         },
         [](const iccDescription& d) {
             EXPECT_EQ(d.script_count(), 80);
             EXPECT_EQ(d.script_bytes()[66], 67);
         }},
        {"ScriptCode count 5",
         [](RawDesc& r) {
             r.script_count = 5;
             r.script = counting(67);
         },
         [](const iccDescription& d) {
             EXPECT_EQ(d.script_bytes()[4], 5);
             for (size_t i = 5; i < 67; ++i)
                 ASSERT_EQ(d.script_bytes()[i], 0) << i;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RawDesc raw;
        c.change(raw);
        iccDescription d;
        // Text from before the read must not show through when a tag carries none.
        d.set_unicode(1, L"old text");
        EXPECT_TRUE(decode(raw.bytes(), d));
        c.check(d);
    }
}

TEST(IccDescription, DamagedTagsStillReadTheirAsciiPart) {
    RawDesc raw;
    raw.ascii = ascii_of("Kept");
    raw.unicode = {'U', 0};
    raw.script_count = 2;
    const Bytes whole = raw.bytes();
    // Cut after the ASCII text, inside the Unicode units and inside the
    // ScriptCode bytes: the read succeeds, only the ASCII text survives.
    for (size_t cut : {size_t(17), size_t(22), size_t(25), whole.size() - 1}) {
        SCOPED_TRACE(cut);
        iccDescription d;
        d.set_unicode(9, L"old");
        EXPECT_TRUE(decode(Bytes(whole.begin(), whole.begin() + long(cut)), d));
        EXPECT_EQ(d.ascii_string(), "Kept");
        EXPECT_EQ(d.unicode_text(), L"");
        EXPECT_EQ(d.unicode_language(), 0u);
    }
    // A count that claims more than the tag holds drops the text.
    Bytes huge_count = whole;
    // The ASCII count in bytes 8 to 11 becomes 0x7F0000FF. The text set beforehand is lost too,
    // not kept as a fallback.
    huge_count[11] = 0xFF;
    huge_count[8] = 0x7F;
    iccDescription d;
    d.set_ascii("old");
    EXPECT_TRUE(decode(huge_count, d));
    EXPECT_FALSE(d.has_ascii());

    iccDescription untouched;
    untouched.set_ascii("same");
    untouched.set_unicode(5, L"same");
    RawDesc other;
    other.type = "text";
    EXPECT_FALSE(decode(other.bytes(), untouched)) << "another type changes nothing";
    EXPECT_FALSE(decode(Bytes{'d', 'e'}, untouched));
    EXPECT_EQ(untouched.ascii_string(), "same");
    EXPECT_EQ(untouched.unicode_text(), L"same");

    EXPECT_TRUE(untouched.read(nullptr)) << "no buffer clears the Unicode part";
    EXPECT_EQ(untouched.unicode_text(), L"");
    EXPECT_EQ(untouched.ascii_string(), "same");
}

TEST(IccDescription, CopiesAndRoundTrips) {
    RawDesc raw;
    raw.ascii = ascii_of("Round trip");
    raw.unicode = {'R', 0x00E9, 0};
    raw.script_code = 1;
    raw.script_count = 3;
    raw.script = counting(67);
    iccDescription d;
    ASSERT_TRUE(decode(raw.bytes(), d));
    const iccDescription copy = d;
    RawDesc expected = raw;
    // The three counted bytes survive and the other 64 come back as zeros, so this block does not
    // return byte for byte. Encoding the copy also shows that copying carries all parts.
    expected.script = Bytes{1, 2, 3};
    expected.script.resize(67, 0);
    EXPECT_TRUE(same_bytes(encode(copy), expected.bytes()));
}

TEST(IccDescription, LittleCmsAgrees) {
    // Ours read by LittleCMS.
    iccDescription ours;
    ours.set_ascii("Baseline Linearization");
    // The two texts differ in one letter, so the answer shows which part LittleCMS took.
    ours.set_unicode(0x656E5553, L"Baseline Linearisation");
    const Profile profile = profile_with_raw_tag(cmsSigProfileDescriptionTag, encode(ours));
    ASSERT_TRUE(profile);
    // LittleCMS keeps ownership of what cmsReadTag returns, so the profile has to live as long as
    // the pointer is used.
    const auto* mlu =
        static_cast<const cmsMLU*>(cmsReadTag(profile.get(), cmsSigProfileDescriptionTag));
    ASSERT_TRUE(mlu);
    char ascii[64] = {};
    cmsMLUgetASCII(mlu, cmsNoLanguage, cmsNoCountry, ascii, sizeof ascii);
    EXPECT_STREQ(ascii, "Baseline Linearization");

    // LittleCMS' tag read by us.
    const Profile lcms(cmsCreateLab2Profile(nullptr));
    const Bytes tag = raw_tag(lcms.get(), cmsSigProfileDescriptionTag);
    ASSERT_GE(tag.size(), 90u);
    iccDescription theirs;
    ASSERT_TRUE(decode(tag, theirs));
    char expected[128] = {};
    cmsMLUgetASCII(static_cast<const cmsMLU*>(cmsReadTag(lcms.get(), cmsSigProfileDescriptionTag)),
                   cmsNoLanguage, cmsNoCountry, expected, sizeof expected);
    EXPECT_EQ(theirs.ascii_string(), expected);
    // Two empty strings would also compare equal, so the text has to be shown to exist.
    EXPECT_FALSE(theirs.ascii_string().empty());
}
