/*
 * Covers the life of a colour tweak: saving to and loading from a small binary file, finding and
 * listing such files in the tweak folder, and turning control points and density into tables that
 * map pixels. The file tests use a fixture that points the program at a temporary folder, and
 * TweakBytes builds file contents by hand, so save and load are measured against the layout and
 * not only against each other. Loading or changing the points builds no tables; build_tables() has
 * to run before the tables are read or pixels are mapped.
 */
#include "colour/ColorTweak.h"

#include "GoldenBytes.h"
#include "foundation/TextCatalogue.h"
#include "platform/Unicode.h"
#include "support/BuildTree.h"
#include "support/FileSizeLimit.h"
#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"
#include "support/WidePath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using colour_test::Bytes;
using colour_test::same_bytes;

namespace {

// Each test has a program folder of its own; the tweak folder lies below it.
class ColorTweakTest : public testing::Test {
protected:
    ColorTweakTest() : home_("VARONYX_HOME", (program_ / "bin").c_str()) {
        fs::create_directories(program_ / "bin");
        std::wstring path;
        get_color_tweak_folder(path);
        folder_ = platform::to_utf8(path);
    }

    // The listing is called for its side effect of making the folder; its results are ignored. The
    // check stands here and not in the constructor because a fatal gtest assertion needs a
    // function that returns void.
    void SetUp() override {
        std::vector<std::wstring> names, values;
        list_color_tweaks(L"", L"", names, values, 1, 0);
        ASSERT_TRUE(fs::is_directory(folder())) << "made when missing";
    }

    // Empties the tweak folder.
    void empty_folder() {
        for (const auto& entry : fs::directory_iterator(folder()))
            fs::remove_all(entry.path());
    }

    const fs::path& folder() const { return folder_; }
    std::wstring wide_path(const std::string& name) const {
        return test_support::wide(folder() / name);
    }

    // The temporary stream closes at the end of the statement, so the file is complete when the
    // caller opens it.
    static void write(const fs::path& path, const Bytes& bytes) {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    // A missing file reads as empty, which then fails the comparison with the expected bytes.
    static Bytes read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }

private:
    // The order of these members matters: home_ is built from the path of program_, so program_
    // has to be constructed first, and it is destroyed last.
    test_support::TempFolder program_;
    test_support::ScopedEnvironment home_;
    fs::path folder_;
};

// Little-endian fields in file order.
struct TweakBytes {
    Bytes b;
    TweakBytes& u8(uint8_t v) {
        b.push_back(v);
        return *this;
    }
    // Low byte first, so the magic 0x6B744D59 lies in the file as 59 4D 74 6B.
    TweakBytes& u16(uint16_t v) { return u8(uint8_t(v)).u8(uint8_t(v >> 8)); }
    TweakBytes& u32(uint32_t v) { return u16(uint16_t(v)).u16(uint16_t(v >> 16)); }
    // The count is in UTF-16 units, not bytes or characters, and no terminator follows. An empty
    // string is two zero bytes.
    TweakBytes& text(const std::u16string& s) {
        u16(uint16_t(s.size()));
        for (char16_t c : s)
            u16(c);
        return *this;
    }
    // Magic, type, the 20 points 1..20 (black point 5 is -20) and density -7.
    static TweakBytes head(uint32_t type) {
        // 4 + 4 + 20 + 1 = 29 bytes; four empty strings of two bytes each bring the shortest
        // loadable file to 37. The point -20 is stored as 0xEC.
        TweakBytes t;
        t.u32(0x6B744D59).u32(type);
        for (int k = 1; k <= 20; ++k)
            t.u8(uint8_t(k == 20 ? -20 : k));
        t.u8(uint8_t(-7));
        return t;
    }
    // A whole file with its four strings and channel kind.
    static Bytes file(uint32_t type, const std::u16string& profile, const std::u16string& media,
                      uint16_t kind) {
        // The chain returns a reference into the temporary made by head(), so b is copied out
        // before that temporary ends.
        return head(type).text(profile).text(u"desc").text(media).text(u"Printer").u16(kind).b;
    }
};

Bytes cut(Bytes bytes, size_t size) {
    bytes.resize(size);
    return bytes;
}

// The defaults that a refused file must leave in place: type 1, channel kind 4, points at 0.
ColorTweak fresh() {
    ColorTweak t;
    t.reset();
    return t;
}

} // namespace

TEST_F(ColorTweakTest, SavesTheFileLayoutAndLoadsItBack) {
    ASSERT_TRUE(test_support::open_english_catalogue());
    ColorTweak t = fresh();
    t.type = ColorTweak::tied_to_paper_profile;
    t.profile_name = L"Gloss.icc";
    t.profile_description =
        L"Gloss \u00e9\U0001F600"; // a character outside the BMP takes two units
    t.media_name = L"Coated";
    t.printer_type_name = L"DUD";
    t.channel_kind = ColorTweak::grey_kind;
    t.density = -20;
    // Twenty different values, from -30 to 4, so a swapped channel or point shows in the bytes.
    for (int c = 0; c < 4; ++c)
        for (int k = 0; k < 5; ++k)
            t.control_points[size_t(c)][size_t(k)] = int8_t(c * 10 + k - 30);
    ASSERT_TRUE(t.save(L"Warm"));
    EXPECT_EQ(t.name(), L"Untitled") << "the default tweak name";

    TweakBytes expected;
    // Type 3 and the closing kind 1 are bare numbers, not enumerators, so renumbering the
    // enumerators fails here instead of silently changing the file format. The description counts
    // 9 units: six for "Gloss ", one for the accented letter and two for the surrogate pair.
    expected.u32(0x6B744D59).u32(3);
    for (int c = 0; c < 4; ++c)
        for (int k = 0; k < 5; ++k)
            expected.u8(uint8_t(c * 10 + k - 30));
    expected.u8(uint8_t(-20))
        .text(u"Gloss.icc")
        .text(u"Gloss \u00e9\U0001F600")
        .text(u"Coated")
        .text(u"DUD")
        .u16(1);
    EXPECT_TRUE(same_bytes(read(folder() / "Warm"), expected.b));
    EXPECT_FALSE(fs::exists(folder() / "Warm.tmp"));

    ColorTweak back = fresh();
    ASSERT_TRUE(back.load(L"Warm"));
    EXPECT_EQ(back.name(), L"Warm");
    EXPECT_EQ(back.type, 3);
    EXPECT_EQ(back.profile_name, t.profile_name);
    EXPECT_EQ(back.profile_description, t.profile_description);
    EXPECT_EQ(back.media_name, t.media_name);
    EXPECT_EQ(back.printer_type_name, t.printer_type_name);
    EXPECT_EQ(back.channel_kind, 1);
    EXPECT_EQ(back.density, -20);
    EXPECT_EQ(back.control_points, t.control_points);
    EXPECT_FALSE(back.tables_built()) << "the owner builds the tables";

    // A name with a folder part is appended as a relative path.
    fs::create_directories(folder() / "sub");
    // The subfolder is made first because save does not create missing folders.
    ASSERT_TRUE(t.save(L"sub/Cool"));
    EXPECT_TRUE(fs::exists(folder() / "sub" / "Cool"));
}

TEST_F(ColorTweakTest, LoadsShortAndOddFiles) {
    struct Case {
        const char* name;
        Bytes bytes;
        bool ok;
        int32_t type, kind;
        std::wstring profile, media;
    };
    // The strings are required, even when empty, while the kind after them may be missing or cut
    // and then stays 4. The count 0x8000 is negative as a signed 16-bit number, so it means an
    // empty string and takes no further bytes; "D" is then read as the description and "M" as the
    // media. An unknown type such as 7 leaves type 1 but does not refuse the file. A count of 5
    // with one unit behind it does.
    const Case cases[] = {
        {"37 bytes: empty strings, no kind",
         TweakBytes::head(2).text(u"").text(u"").text(u"").text(u"").b, true, 2, 4, L"", L""},
        {"kind cut to one byte",
         TweakBytes::head(1).text(u"P").text(u"").text(u"M").text(u"").u8(1).b, true, 1, 4, L"P",
         L"M"},
        {"type 7 keeps the type", TweakBytes::file(7, u"P", u"M", 1), true, 1, 1, L"P", L"M"},
        {"negative string count is empty",
         TweakBytes::head(2).u16(0x8000).text(u"D").text(u"M").text(u"T").u16(1).b, true, 2, 1, L"",
         L"M"},
        {"no magic", Bytes{'Y', 'M', 't', 'x', 1, 0, 0, 0}, false, 1, 4, L"", L""},
        {"three bytes", Bytes{'Y', 'M', 't'}, false, 1, 4, L"", L""},
        {"cut in the control points", cut(TweakBytes::head(2).b, 20), false, 1, 4, L"", L""},
        {"cut inside a string", TweakBytes::head(2).text(u"P").u16(5).u16('a').b, false, 1, 4, L"",
         L""},
        {"cut before the last string", TweakBytes::head(2).text(u"P").text(u"").text(u"M").b, false,
         1, 4, L"", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(folder() / "t", c.bytes);
        ColorTweak t = fresh();
        EXPECT_EQ(t.load(L"t"), c.ok);
        // The name is set even when the file is refused.
        EXPECT_EQ(t.name(), L"t");
        EXPECT_EQ(t.type, c.type);
        EXPECT_EQ(t.channel_kind, c.kind);
        EXPECT_EQ(t.profile_name, c.profile);
        EXPECT_EQ(t.media_name, c.media);
        if (c.ok) {
            EXPECT_EQ(t.control_points[0][0], 1);
            // The last of the twenty bytes, which shows the order, five points for each of four
            // channels, and the sign: 0xEC is -20, not 236.
            EXPECT_EQ(t.control_points[3][4], -20);
            EXPECT_EQ(t.density, -7) << "the density byte is signed";
        } else {
            EXPECT_EQ(t.control_points[0][0], 0) << "nothing taken from a refused file";
        }
    }
}

TEST_F(ColorTweakTest, LoadByPathAndMissingFiles) {
    const test_support::TempFolder elsewhere;
    write(elsewhere / "Bright.twk", TweakBytes::file(2, u"Link", u"Matt", 4));
    const std::wstring path = test_support::wide(elsewhere / "Bright.twk");
    ColorTweak t = fresh();
    ASSERT_TRUE(t.load(path));
    EXPECT_EQ(t.name(), path) << "an opened file names the tweak as asked";
    EXPECT_EQ(t.profile_name, L"Link");

    ColorTweak missing = fresh();
    // Unlike the successful load above, a failed one drops both the folder and the extension from
    // the name.
    EXPECT_FALSE(missing.load(test_support::wide(elsewhere / "Gone.twk")));
    EXPECT_EQ(missing.name(), L"Gone") << "the base name of a path that cannot be opened";
    EXPECT_FALSE(missing.load(L"Gone"));
    EXPECT_EQ(missing.name(), L"Gone");

    // The constructor loads; its result shows only in the fields.
    write(folder() / "Named", TweakBytes::file(3, u"Paper", u"Matt", 4));
    const ColorTweak named(L"Named");
    EXPECT_EQ(named.type, 3);
    EXPECT_EQ(named.profile_name, L"Paper");
    const ColorTweak none(L"Nothing");
    EXPECT_EQ(none.type, 1);
    EXPECT_EQ(none.channel_kind, 4);
}

TEST_F(ColorTweakTest, AFailedSaveKeepsTheOldFile) {
    ColorTweak t = fresh();
    t.profile_name = L"Old";
    ASSERT_TRUE(t.save(L"Keep"));
    const Bytes before = read(folder() / "Keep");

    // A write that runs out of room: the file-size limit stops it part way.
    t.profile_name.assign(200, L'x');
    bool saved;
    {
        const test_support::FileSizeLimit limit(100);
        ASSERT_TRUE(limit.active());
        saved = t.save(L"Keep");
    }
    EXPECT_FALSE(saved);
    EXPECT_TRUE(same_bytes(read(folder() / "Keep"), before));
    EXPECT_FALSE(fs::exists(folder() / "Keep.tmp"));

    // A folder in the way, a missing folder, a string too long to read back.
    fs::create_directories(folder() / "Busy");
    // A folder cannot be replaced by a file, so the save fails at its target and still has to
    // leave no .tmp file behind.
    EXPECT_FALSE(t.save(L"Busy"));
    EXPECT_TRUE(fs::is_directory(folder() / "Busy"));
    EXPECT_FALSE(fs::exists(folder() / "Busy.tmp"));
    EXPECT_FALSE(t.save(L"no/such/folder"));
    // 32768 is 0x8000, which load would take for a negative count and read as empty, so save has
    // to refuse it before a file appears. 32767, or 0x7FFF, is the longest string that reads back.
    t.profile_name.assign(32768, L'x');
    EXPECT_FALSE(t.save(L"Long"));
    EXPECT_FALSE(fs::exists(folder() / "Long"));
    t.profile_name.assign(32767, L'x');
    EXPECT_TRUE(t.save(L"Long"));
    ColorTweak back = fresh();
    ASSERT_TRUE(back.load(L"Long"));
    EXPECT_EQ(back.profile_name.size(), 32767u);
}

TEST_F(ColorTweakTest, ExistsOnlyInTheTweakFolder) {
    write(folder() / "Here", Bytes{1, 2, 3}); // content is not looked at
    fs::create_directories(folder() / "AFolder");
    const test_support::TempFolder elsewhere;
    // A valid tweak with the same name as one in the tweak folder, so looking only at the base
    // name would wrongly find it.
    write(elsewhere / "Here", TweakBytes::file(1, u"", u"", 4));
    std::wstring tweak_folder;
    get_color_tweak_folder(tweak_folder);

    EXPECT_TRUE(color_tweak_exists(L"Here"));
    EXPECT_TRUE(color_tweak_exists(tweak_folder + L"/Here"));
    EXPECT_FALSE(color_tweak_exists(test_support::wide(elsewhere / "Here")));
    EXPECT_FALSE(color_tweak_exists(L"Missing"));
    EXPECT_FALSE(color_tweak_exists(tweak_folder + L"/Missing"));
    EXPECT_FALSE(color_tweak_exists(L"AFolder"));
}

TEST_F(ColorTweakTest, ListsWithFilters) {
    write(folder() / "b-link", TweakBytes::file(2, u"Link.icc", u"Matt", 4));
    write(folder() / "a-paper", TweakBytes::file(3, u"Paper.icc", u"Matt", 4));
    write(folder() / "d-paper-gloss", TweakBytes::file(3, u"Paper.icc", u"Gloss", 4));
    write(folder() / "c-grey", TweakBytes::file(1, u"", u"", 1));
    write(folder() / "e-free", TweakBytes::file(1, u"Paper.icc", u"", 4));
    write(folder() / "z-not-a-tweak", Bytes{'n', 'o', 'p', 'e', 0, 0});
    const std::wstring grey_path = wide_path("c-grey");

    struct Case {
        const char* name;
        std::wstring profile, media;
        int type, kind;
        std::vector<std::wstring> names, values; // values empty: not checked
    };
    // Type 1 as a filter lets types 1, 2 and 3 through, while 2 and 3 select just their own; 0 and
    // 4 match nothing, yet the call still returns true. Kind 0 means any kind. The profile filter
    // goes by the stored name, so e-free is listed for Paper.icc although its type is 1. Grey
    // tweaks give their full path as value, types 2 and 3 their profile name.
    const Case cases[] = {
        {"every type and kind",
         L"",
         L"",
         1,
         0,
         {L"a-paper", L"b-link", L"c-grey", L"d-paper-gloss", L"e-free"},
         {}},
        {"colour tweaks of a profile",
         L"Paper.icc",
         L"",
         1,
         4,
         {L"a-paper", L"d-paper-gloss", L"e-free"},
         {}},
        {"grey tweaks give full paths", L"", L"", 1, 1, {L"c-grey"}, {grey_path}},
        {"device links", L"", L"", 2, 4, {L"b-link"}, {L"Link.icc"}},
        {"paper profiles of a media", L"", L"Gloss", 3, 4, {L"d-paper-gloss"}, {L"Paper.icc"}},
        {"no media test for an empty filter", L"", L"", 3, 4, {L"a-paper", L"d-paper-gloss"}, {}},
        {"type 0", L"", L"", 0, 0, {}, {}},
        {"type 4", L"", L"", 4, 0, {}, {}},
        {"unknown profile", L"Other.icc", L"", 1, 0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Old entries must be gone afterwards, even when nothing matches.
        std::vector<std::wstring> names = {L"stale"}, values = {L"stale"};
        EXPECT_TRUE(list_color_tweaks(c.profile, c.media, names, values, c.type, c.kind));
        // Only one or two names are sorted here. Longer lists are compared as they come, since the
        // function itself has to sort them.
        if (names.size() < 3)
            std::sort(names.begin(), names.end()); // folder order; compared sorted
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(values.size(), names.size());
        if (!c.values.empty()) {
            EXPECT_EQ(values, c.values);
        }
    }

    std::vector<std::wstring> names, values;
    // The vectors are passed on from call to call, so each call has to replace their content and
    // not append to it.
    list_color_tweaks_of_type2(names, values, L"Matt");
    EXPECT_EQ(names, std::vector<std::wstring>{L"b-link"});
    list_color_tweaks_of_type3(names, values, L"Matt");
    EXPECT_EQ(names, std::vector<std::wstring>{L"a-paper"});
    EXPECT_EQ(values, std::vector<std::wstring>{L"Paper.icc"});
}

TEST_F(ColorTweakTest, TwoNamesKeepTheFoldersOrder) {
    // Look for two names that the file system lists out of sorted order; both
    // must come back in that order.
    for (int attempt = 0; attempt < 50; ++attempt) {
        empty_folder();
        const std::string first = "a" + std::to_string(attempt),
                          second = "b" + std::to_string(attempt);
        // Written in reverse, so a file system that lists by creation gives an unsorted pair at
        // once; one that orders by a hash of the name gets new names on each attempt.
        write(folder() / second, TweakBytes::file(1, u"", u"", 4));
        write(folder() / first, TweakBytes::file(1, u"", u"", 4));
        std::vector<std::wstring> listed;
        for (const auto& entry : fs::directory_iterator(folder()))
            listed.push_back(test_support::wide(entry.path().filename()));
        if (std::is_sorted(listed.begin(), listed.end()))
            continue;
        std::vector<std::wstring> names, values;
        list_color_tweaks(L"", L"", names, values, 1, 0);
        EXPECT_EQ(names, listed);
        // A third name is what switches the listing from folder order to sorted order.
        write(folder() / "c", TweakBytes::file(1, u"", u"", 4));
        list_color_tweaks(L"", L"", names, values, 1, 0);
        EXPECT_TRUE(std::is_sorted(names.begin(), names.end())) << "three names are sorted";
        return;
    }
    GTEST_SKIP() << "the file system lists every pair sorted";
}

TEST(ColorTweakTables, FromControlPointsAndDensity) {
    ColorTweak t = fresh();
    t.build_tables();
    ASSERT_TRUE(t.tables_built());
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(t.table_entry(ColorTweak::magenta, i), i) << "all zero is the identity";

    // The density acts as a factor of 1 + density / 100: -100 makes it 0, and 20 makes it 1.2.
    t.density = -100;
    t.build_tables();
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(t.table_entry(ColorTweak::black, i), 0);

    t.density = 20;
    t.build_tables();
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(t.table_entry(ColorTweak::cyan, i), std::min(255, int(1.2 * i + 0.5))) << i;

    // The curve passes through every control point; the ends are clamped.
    t.density = 0;
    // A point shifts its level by 0.255 a unit: 40 adds 10.2 and -100 takes away 25.5. For black,
    // 127 units make 32.385, enough to push level 16 below 0 and level 255 past the top.
    t.control_points[ColorTweak::yellow] = {40, -100, 120, 10, -50};
    t.control_points[ColorTweak::black] = {-127, 0, 0, 0, 127};
    t.build_tables();
    for (int k = 0; k < 5; ++k) {
        const int level = ColorTweak::point_levels[size_t(k)];
        const int expected =
            int(level + 0.255 * t.control_points[ColorTweak::yellow][size_t(k)] + 0.5);
        EXPECT_EQ(t.table_entry(ColorTweak::yellow, level), std::min(255, expected)) << level;
    }
    EXPECT_EQ(t.table_entry(ColorTweak::black, 16), 0) << "below 0";
    EXPECT_EQ(t.table_entry(ColorTweak::black, 255), 255) << "above 255";
    // The levels between the points are checked too, as a curve can swing beyond the points it
    // passes through.
    for (int i = 0; i < 256; ++i)
        ASSERT_LE(t.table_entry(ColorTweak::yellow, i), 255);

    t.reset();
    EXPECT_FALSE(t.tables_built());
}

TEST(ColorTweakTables, MapsPixels) {
    ColorTweak t = fresh();
    // Cyan and magenta are moved in opposite directions while yellow and black stay the identity,
    // so a channel mapped through the wrong table shows. The two checks that 200 really changes
    // keep the comparison from passing by accident.
    t.control_points[ColorTweak::cyan] = {100, 100, 100, 100, 100};
    t.control_points[ColorTweak::magenta] = {-100, -100, -100, -100, -100};
    t.density = 0;
    t.build_tables();
    const uint8_t c = uint8_t(t.table_entry(ColorTweak::cyan, 200));
    const uint8_t m = uint8_t(t.table_entry(ColorTweak::magenta, 200));
    ASSERT_NE(c, 200);
    ASSERT_NE(m, 200);

    // Two pixels of four interleaved bytes; the count passed to apply_cmyk_8 is in pixels, not
    // bytes.
    uint8_t pixels[8] = {200, 200, 200, 200, 0, 255, 7, 9};
    t.apply_cmyk_8(pixels, pixels, 2); // in place
    const uint8_t expected[8] = {c,
                                 m,
                                 200,
                                 200,
                                 uint8_t(t.table_entry(ColorTweak::cyan, 0)),
                                 uint8_t(t.table_entry(ColorTweak::magenta, 255)),
                                 7,
                                 9};
    EXPECT_TRUE(std::equal(pixels, pixels + 8, expected));

    uint8_t untouched[4] = {1, 2, 3, 4};
    t.apply_cmyk_8(untouched, untouched, 0);
    t.apply_cmyk_8(untouched, untouched, -3);
    t.apply_black_8(untouched, untouched, 0);
    EXPECT_EQ(untouched[0], 1);

    t.control_points[ColorTweak::black] = {-100, -100, -100, -100, -100};
    // Changed points take effect only after the tables are built again.
    t.build_tables();
    const uint8_t black_in[3] = {0, 100, 255};
    uint8_t black_out[3];
    t.apply_black_8(black_in, black_out, 3);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(black_out[k], t.table_entry(ColorTweak::black, black_in[k]));

    // 16 bits: the table entry at the high byte, widened by 257.
    ColorTweak identity = fresh();
    identity.build_tables();
    // The low byte is dropped: 0x00FF has high byte 0 and becomes 0, while 0x1234 becomes 0x12 *
    // 257 = 0x1212. The factor 257 repeats the byte, so 0xFF reaches the full 0xFFFF.
    uint16_t wide[8] = {0x00FF, 0x0100, 0xFFFF, 0x8080, 0, 0x1234, 0xFF00, 0x7FFF};
    identity.apply_cmyk_16(wide, wide, 2);
    const uint16_t wide_expected[8] = {0x0000, 0x0101, 0xFFFF, 0x8080, 0, 0x1212, 0xFFFF, 0x7F7F};
    EXPECT_TRUE(std::equal(wide, wide + 8, wide_expected));
    uint16_t black16[2] = {0x0200, 0xFFFF};
    uint16_t black16_out[2];
    t.apply_black_16(black16, black16_out, 2);
    EXPECT_EQ(black16_out[0], 257 * t.table_entry(ColorTweak::black, 2));
    EXPECT_EQ(black16_out[1], 257 * t.table_entry(ColorTweak::black, 255));
}
