/*
 * Follows a spot colour from its name to its 256-level device table. Library files are written as
 * raw bytes, then LoadCustomColor searches the folder by paper type, affixes and short name, reads
 * the record, fills missing tints and builds the table, through a ColorTransform if one is given.
 * The steps are also tried singly: LoadIndex has to come first, FindInIndex, MatchAffixes and
 * LookupColor then give a record number counted from 1, and ReadRecord uses that number to fetch
 * the colour from the file.
 */
#include "colour/ColorLibrary.h"

#include "SpotLibraryFolder.h"
#include "core/PrefsFixture.h"
#include "foundation/osl_exception.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace colour_test;

namespace {

constexpr int16_t U = CustomColor::unset;

class ColorLibraryLookupTest : public SpotLibraryFolder {
protected:
    // One library file holding the colours, with the header's affixes and lock.
    void library(const std::string& file_name, const LibraryHeaderFields& fields,
                 std::initializer_list<std::pair<std::string, LabRecord>> colors) {
        // The count comes from the list, whatever the caller's fields say. Records are written in
        // the order given, and the tests here list them by name, as ColorLibrary saves them.
        LibraryHeaderFields f = fields;
        f.count = uint16_t(colors.size());
        Bytes bytes = library_header(f);
        for (const auto& [name, lab] : colors) {
            const Bytes record = library_record(name, {1, 2, 3}, lab);
            bytes.insert(bytes.end(), record.begin(), record.end());
        }
        write_library(file_name, bytes);
    }

    // The full name of the colour found, or "" when none was.
    static std::string found(const std::wstring& name, const std::wstring& paper) {
        std::unique_ptr<CustomColor> color;
        std::unique_ptr<SpotDeviceTable> table;
        if (!ColorLibrary::LoadCustomColor(name, paper, nullptr, color, table))
            return "";
        // A successful search must fill both outputs, even for a colour with only its solid
        // measured.
        EXPECT_TRUE(color && table);
        return color->name();
    }
};

const LabRecord only_solid = {{{5000, 2000, -3000}, {U, U, U}, {U, U, U}, {U, U, U}, {U, U, U}}};

// The order differs from the header's: the first prefix and suffix and the lock come before the
// optional second pair. The lock is a raw 16-bit value so that 0x0100 can be tried as well.
LibraryHeaderFields affixes(const std::string& prefix1, const std::string& suffix1, uint16_t locked,
                            const std::string& prefix2 = "", const std::string& suffix2 = "") {
    LibraryHeaderFields f;
    f.prefix1 = prefix1;
    f.prefix2 = prefix2;
    f.suffix1 = suffix1;
    f.suffix2 = suffix2;
    f.locked = locked;
    return f;
}

// Records what it is given and answers the complement.
class Inverting : public ColorTransform {
public:
    bool transform(std::span<const uint16_t, 4> source,
                   std::span<uint16_t, 4> destination) override {
        seen.push_back({source[0], source[1], source[2], source[3]});
        // The complement differs clearly from the Lab input, so a table that skipped the transform
        // would show.
        for (size_t i = 0; i < 4; ++i)
            destination[i] = uint16_t(65535 - source[i]);
        return true;
    }
    std::vector<std::array<uint16_t, 4>> seen;
};

// Reports failure and leaves the destination untouched.
class Failing : public ColorTransform {
public:
    bool transform(std::span<const uint16_t, 4>, std::span<uint16_t, 4>) override { return false; }
};

// Each level takes four bytes in a row, so level 255 is bytes 1020 to 1023. Level 0 is the bare
// paper and 255 the solid.
std::array<uint8_t, 4> level(const SpotDeviceTable& table, int t) {
    return {table[size_t(4 * t)], table[size_t(4 * t + 1)], table[size_t(4 * t + 2)],
            table[size_t(4 * t + 3)]};
}

} // namespace

TEST_F(ColorLibraryLookupTest, APaperTypeComesFromALockedPantoneFileName) {
    struct Case {
        std::wstring file_name;
        uint16_t locked;
        bool ok;
        std::wstring paper;
        bool uncoated;
    };
    // "PANTONE" must match in case but may stand anywhere in the name, and the lock must be 1, not
    // 0x0100. The paper comes back in the table's spelling, so SuperWhite gives Superwhite. A file
    // that names no paper still succeeds, with an empty one.
    const Case cases[] = {
        {L"PANTONE Commercial", 1, true, L"Commercial", false},
        {L"PANTONE SuperWhite Uncoated", 1, true, L"Superwhite", true},
        {L"PANTONE Bond Publication", 1, true, L"Publication", false}, // the table's order decides
        {L"PANTONE DUDCover", 1, true, L"DUDCover", false},
        {L"PANTONE", 1, true, L"", false},
        {L"Uncoated PANTONE Bond", 1, true, L"Bond", false}, // not at the first character
        {L"pantone Commercial", 1, false, L"unchanged", false},
        {L"PANTONE Uncoated Bond", 0, false, L"unchanged", true},
        {L"PANTONE Bond two", 0x0100, false, L"unchanged", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::to_utf8(c.file_name));
        library(platform::to_utf8(c.file_name), affixes("", "", c.locked), {});
        std::wstring paper = L"unchanged";
        // Starting from the opposite value shows that the flag is written even when the call
        // fails, whereas the paper name is then left alone.
        bool uncoated = !c.uncoated;
        EXPECT_EQ(get_library_paper_type(c.file_name, paper, uncoated), c.ok);
        EXPECT_EQ(paper, c.paper);
        EXPECT_EQ(uncoated, c.uncoated);
    }
    std::wstring paper;
    bool uncoated;
    EXPECT_FALSE(get_library_paper_type(L"PANTONE Gone", paper, uncoated));
}

TEST_F(ColorLibraryLookupTest, FindsAColourThroughTheLibrariesAffixes) {
    // A locked library for one paper, searched with its extra suffix.
    library("PANTONE Commercial Coated", affixes("PANTONE ", " Q", 1, "PMS "),
            {{"Orange 021", only_solid}, {"S 100", only_solid}});
    // Taking "PANTONE " and " Q" off leaves the short name S 100. Whichever affixes matched, the
    // colour returned carries the library's first prefix and suffix.
    EXPECT_EQ(found(L"PANTONE S 100 Q", L"Commercial"), "PANTONE S 100 Q");
    EXPECT_EQ(found(L"pantone s 100 q", L"Commercial"), "PANTONE S 100 Q")
        << "without regard to case";
    EXPECT_EQ(found(L"PMS S 100 Q", L"Commercial"), "PANTONE S 100 Q") << "a further prefix";
    EXPECT_EQ(found(L"PANTONE S 100 C", L"Commercial"), "PANTONE S 100 Q") << "the coated suffix";
    EXPECT_EQ(found(L"PANTONE S 100", L"Commercial"), "PANTONE S 100 Q");
    EXPECT_EQ(found(L"PANTONE S 100 Q", L"Publication"), "")
        << "a library of another paper is skipped";
    EXPECT_EQ(found(L"S 100", L"Commercial"), "") << "no try without a prefix";

    // Unlocked, the same file serves every paper, never with the extra suffix.
    library("PANTONE Commercial Coated", affixes("PANTONE ", " Q", 0), {{"S 100", only_solid}});
    // Without the lock the file name gives no paper type, so a library named after Commercial also
    // answers for Publication.
    EXPECT_EQ(found(L"PANTONE S 100 Q", L"Publication"), "PANTONE S 100 Q");
    EXPECT_EQ(found(L"PANTONE S 100 C", L"Publication"), "");
    // The search is given no file name and goes through the folder, so this file is removed to
    // make sure that a hit on the next S 100 comes from the new one.
    fs::remove(libraries() / "PANTONE Commercial Coated");

    // The file name holds no paper, so it matches the empty paper type. Being uncoated, it accepts
    // the extra suffix " U" and refuses " C".
    library("PANTONE Uncoated", affixes("PANTONE ", " X", 1, "", " Y"), {{"S 100", only_solid}});
    EXPECT_EQ(found(L"PANTONE S 100 U", L""), "PANTONE S 100 X") << "the uncoated suffix";
    EXPECT_EQ(found(L"PANTONE S 100 Y", L""), "PANTONE S 100 X");
    EXPECT_EQ(found(L"PANTONE S 100 C", L""), "");
    fs::remove(libraries() / "PANTONE Uncoated");

    // A library without affixes is searched by the short names alone.
    library("House Colours", affixes("", "", 0),
            {{"Brand Blue", only_solid}, {"Brand Red", only_solid}});
    EXPECT_EQ(found(L"brand red", L"Bond"), "Brand Red");
    EXPECT_EQ(found(L"Brand Green", L"Bond"), "");
    // Nine characters and 80 spaces make 89, past the 87 that a full name can hold.
    EXPECT_EQ(found(L"Brand Red" + std::wstring(80, L' '), L"Bond"), "")
        << "longer than any full name";
}

TEST_F(ColorLibraryLookupTest, TheSearchStepsOnAnIndex) {
    library("Index", affixes("P ", " Q", 0), {{"A", only_solid}, {"C", only_solid}});
    ColorLibrary index;
    ASSERT_TRUE(index.LoadIndex(L"Index"));
    EXPECT_TRUE(index.colors().empty()) << "the index leaves the colours alone";
    // Record numbers start at 1, so "c" is 2, and -1 means not found.
    EXPECT_EQ(index.FindInIndex("c"), 2);
    EXPECT_EQ(index.FindInIndex("B"), -1);
    // Both affixes must be present: "P C Q" leaves C, while "P C" lacks the suffix. A name that is
    // nothing but a suffix leaves no short name and matches nothing.
    EXPECT_EQ(index.MatchAffixes("P C Q", "P ", " Q"), 2);
    EXPECT_EQ(index.MatchAffixes("P C", "P ", " Q"), -1);
    EXPECT_EQ(index.MatchAffixes(" Q", "", " Q"), -1);
    // The flag decides whether the extra suffix may be tried: " Z" is not among the library's own
    // affixes.
    EXPECT_EQ(index.LookupColor("P A Z", true, " Z"), 1);
    EXPECT_EQ(index.LookupColor("P A Z", false, " Z"), -1);

    CustomColor color;
    ASSERT_TRUE(index.ReadRecord(L"Index", color, 2));
    EXPECT_EQ(color.name(), "P C Q");
    EXPECT_EQ(color.lab, only_solid);
    EXPECT_FALSE(index.ReadRecord(L"Index", color, 3)) << "a record the file does not hold";
    EXPECT_FALSE(index.ReadRecord(L"Index", color, 0));
    EXPECT_FALSE(ColorLibrary().LoadIndex(L"Missing"));
}

TEST_F(ColorLibraryLookupTest, TheTintTableOfAKnownColour) {
    // Measured on a white paper: the adaptation to D50 changes nothing, and
    // the missing tints are filled between the solid and the paper.
    library(
        "Known", affixes("", "", 0),
        {{"Known", {{{5000, 2000, -3000}, {U, U, U}, {U, U, U}, {U, U, U}, {10000, 0, 0}}}},
         {"Off White", {{{5000, 2000, -3000}, {U, U, U}, {U, U, U}, {U, U, U}, {9500, 100, -300}}}},
         {"Too Bright",
          {{{10100, 15000, -14000}, {U, U, U}, {U, U, U}, {U, U, U}, {10000, 0, 0}}}}});
    std::unique_ptr<CustomColor> color;
    std::unique_ptr<SpotDeviceTable> table;
    ASSERT_TRUE(ColorLibrary::LoadCustomColor(L"Known", L"", nullptr, color, table));
    // The gaps are filled in equal steps and written back to the colour: L rises from 5000 to
    // 10000 by 1250 a tint, and a falls from 2000 to 0 by 500.
    EXPECT_EQ(color->lab, (LabRecord{{{5000, 2000, -3000},
                                      {6250, 1500, -2250},
                                      {7500, 1000, -1500},
                                      {8750, 500, -750},
                                      {10000, 0, 0}}}));
    EXPECT_TRUE(color->has_tint_table());
    // L 652.8 per unit, a and b 256 per unit from -128, each then to 8 bits.
    EXPECT_EQ(level(*table, 0), (std::array<uint8_t, 4>{254, 128, 128, 0}));
    // The middle tint is L 75, a 10, b -15. L gives 75 * 652.8 = 48960, and 48960 / 257 = 190.5
    // rounds to 191. White stops at 254 because L 100 is 65280, not 65535.
    EXPECT_EQ(level(*table, 128), (std::array<uint8_t, 4>{191, 137, 113, 0}));
    EXPECT_EQ(level(*table, 255), (std::array<uint8_t, 4>{127, 147, 98, 0}));

    // The paper becomes the white of D50.
    ASSERT_TRUE(ColorLibrary::LoadCustomColor(L"Off White", L"", nullptr, color, table));
    EXPECT_EQ(level(*table, 0), (std::array<uint8_t, 4>{254, 128, 128, 0}));

    // Values beyond the encoding are held at its ends, not wrapped.
    ASSERT_TRUE(ColorLibrary::LoadCustomColor(L"Too Bright", L"", nullptr, color, table));
    // The solid is L 101, a 150, b -140. Here a would encode as 278 * 256 = 71168, which wrapped
    // to 16 bits would be 5632, or 22 in the table instead of 255.
    EXPECT_EQ(level(*table, 255), (std::array<uint8_t, 4>{255, 255, 0, 0}));

    // A transform sees each tint's 16-bit Lab and gives the device values.
    Inverting inverting;
    ASSERT_TRUE(ColorLibrary::LoadCustomColor(L"Known", L"", &inverting, color, table));
    // One call for each level, in order from the paper to the solid.
    ASSERT_EQ(inverting.seen.size(), 256u);
    EXPECT_EQ(inverting.seen[255], (std::array<uint16_t, 4>{32640, 37888, 25088, 0}));
    EXPECT_EQ(inverting.seen[0], (std::array<uint16_t, 4>{65280, 32768, 32768, 0}));
    // The solid's L of 32640 becomes 65535 - 32640 = 32895, and 32895 / 257 rounds to 128. The
    // fourth channel goes from 0 to 255.
    EXPECT_EQ(level(*table, 255), (std::array<uint8_t, 4>{128, 108, 157, 255}));

    // Not found: the outputs stay as they were.
    CustomColor* before = color.get();
    EXPECT_FALSE(ColorLibrary::LoadCustomColor(L"Unknown", L"", nullptr, color, table));
    EXPECT_EQ(color.get(), before);
}

TEST_F(ColorLibraryLookupTest, AFailingTransformThrowsAfterHandingOverTheColour) {
    // The message is compared word for word, so the English catalogue must be open before the
    // exception is made.
    test_support::open_english_catalogue();
    library("Known", affixes("", "", 0), {{"Known", only_solid}});
    Failing failing;
    std::unique_ptr<CustomColor> color;
    std::unique_ptr<SpotDeviceTable> table;
    try {
        ColorLibrary::LoadCustomColor(L"Known", L"", &failing, color, table);
        FAIL() << "no exception";
    } catch (const osl_runtime_error& e) {
        EXPECT_EQ(
            e.what(),
            L"ColorLibrary::LoadCustomColor failed: the colours could not be converted through the "
            L"colour profile.");
    }
    // Reached only through the catch, since FAIL leaves the test. Both outputs must be set
    // although the call threw.
    EXPECT_TRUE(color && table) << "the caller owns what was handed over";
}
