/*
 * Feeds iccMultiLocalizedUnicode with hand-built 'mluc' tags, well-formed and damaged, and with
 * one written by Little CMS. The mluc helper lays out the tag from RawRecords, whose overrides let
 * a test give a false length or offset; decode then runs the reader and the tests query its
 * entries and lookups.
 */
#include "colour/icc/iccMultiLocalizedUnicode.h"

#include "GoldenBytes.h"
#include "Lcms.h"
#include "TagCoding.h"

#include <gtest/gtest.h>

#include <optional>

using namespace colour_test;

namespace {

struct RawRecord {
    const char* codes; // language then country, four characters
    std::u16string text;
    std::optional<uint32_t> length = std::nullopt; // overrides the text's byte length
    std::optional<uint32_t> offset = std::nullopt; // overrides where the text is placed
};

// An 'mluc' tag: header, record table, then the texts in record order.
Bytes mluc(const std::vector<RawRecord>& records, uint32_t record_size = 12,
           const char* type = "mluc") {
    ByteBuilder b;
    b.text(std::string(type, 4)).u32(0).u32(uint32_t(records.size())).u32(record_size);
    // The first text follows the table: with three 12-byte records it starts at 16 + 36 = 52, and
    // after 12 characters the next one at 76.
    uint32_t offset = 16 + record_size * uint32_t(records.size());
    ByteBuilder texts;
    for (const auto& r : records) {
        const uint32_t length = uint32_t(2 * r.text.size());
        b.text(std::string(r.codes, 4))
            .u32(r.length.value_or(length))
            .u32(r.offset.value_or(offset));
        // Pads records longer than 12 bytes; a smaller record_size would underflow here.
        b.zeros(record_size - 12);
        for (char16_t u : r.text)
            texts.u16(u);
        // Advances by the real length, so an override in one record does not move the texts of the
        // others.
        offset += length;
    }
    return b.raw(texts.build());
}

} // namespace

TEST(IccMultiLocalizedUnicode, LooksUpByLanguageAndCountry) {
    iccMultiLocalizedUnicode m;
    ASSERT_TRUE(decode(
        mluc({{"enUS", u"Coated proof"}, {"0101", u"Group \u00C9"}, {"enGB", u"Second"}}), m));
    ASSERT_EQ(m.entries().size(), 3u);
    EXPECT_EQ(m.entries()[1].language, "01");
    EXPECT_EQ(m.entries()[1].country, "01");
    EXPECT_EQ(m.lookup("01", "01"), L"Group \u00C9");
    EXPECT_EQ(m.lookup("en", "GB"), L"Second");
    EXPECT_EQ(m.lookup("EN", "US"), L"") << "codes compare exactly";
    EXPECT_EQ(m.lookup_language("en"), L"Coated proof") << "the first in record order";
    EXPECT_EQ(m.lookup_language("fr"), L"");
}

TEST(IccMultiLocalizedUnicode, DamagedTagsLeaveNoEntries) {
    const char16_t* text = u"Texte";
    struct Case {
        const char* name;
        Bytes tag;
    };
    Bytes huge_count = mluc({{"frFR", text}});
    // Turns the count 1 into 0x40000001. Times 12 that is 0x30000000C, which wraps to 12 in 32
    // bits, just the size of the one record present.
    huge_count[8] = 0x40;
    // The whole tag is 16 + 12 + 10 = 38 bytes, so a text at offset 30 starts inside it but would
    // end at 40.
    const Case cases[] = {
        {"record size 16", mluc({{"frFR", text}}, 16)},
        {"type text", mluc({{"frFR", text}}, 12, "text")},
        {"odd text length", mluc({{"frFR", text, 9}})},
        {"offset beyond the tag", mluc({{"frFR", text, std::nullopt, 4000}})},
        {"length beyond the tag", mluc({{"frFR", text, 400}})},
        {"offset plus length past the end", mluc({{"frFR", text, std::nullopt, 30}})},
        {"count beyond the table", huge_count},
        {"header cut short", Bytes{'m', 'l', 'u', 'c', 0, 0, 0, 0, 0, 0}},
        {"empty", Bytes{}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        iccMultiLocalizedUnicode m;
        // Loads a good tag first, so that the failed read has an old entry to clear.
        ASSERT_TRUE(decode(mluc({{"deDE", u"alt"}}), m));
        EXPECT_FALSE(decode(c.tag, m));
        EXPECT_TRUE(m.entries().empty());
        EXPECT_EQ(m.lookup_language("de"), L"");
    }
    iccMultiLocalizedUnicode m;
    EXPECT_FALSE(m.read(nullptr));

    // An empty text may sit right at the end of the tag.
    Bytes at_end = mluc({{"itIT", u""}});
    ASSERT_TRUE(decode(at_end, m));
    EXPECT_EQ(m.lookup("it", "IT"), L"");
    // A missing entry also looks up as an empty string, so the count is what shows that the record
    // was kept.
    EXPECT_EQ(m.entries().size(), 1u);
}

TEST(IccMultiLocalizedUnicode, ReadsLittleCmsTags) {
    cmsMLU* mlu = cmsMLUalloc(nullptr, 3);
    cmsMLUsetWide(mlu, "en", "US", L"Gloss paper");
    cmsMLUsetWide(mlu, "fr", "FR", L"Papier brillant \u00E9");
    cmsMLUsetWide(mlu, "de", "DE", L"Glanzpapier");
    // A version 4 profile, in which Little CMS stores the description as 'mluc'.
    const Profile lcms(cmsCreateLab4Profile(nullptr));
    ASSERT_TRUE(cmsWriteTag(lcms.get(), cmsSigProfileDescriptionTag, mlu));
    // cmsWriteTag keeps a copy of its own, so the list can be freed before the profile is saved.
    cmsMLUfree(mlu);
    const Profile reopened = open_profile(save_profile(lcms.get()));
    const Bytes tag = raw_tag(reopened.get(), cmsSigProfileDescriptionTag);

    iccMultiLocalizedUnicode m;
    ASSERT_TRUE(decode(tag, m));
    EXPECT_EQ(m.lookup("fr", "FR"), L"Papier brillant \u00E9");
    EXPECT_EQ(m.lookup_language("de"), L"Glanzpapier");
    EXPECT_EQ(m.lookup("en", "US"), L"Gloss paper");
}
