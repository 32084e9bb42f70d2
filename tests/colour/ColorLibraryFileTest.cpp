/*
 * Exercises spot colour libraries as files on disk: the byte layout that Save and SaveAs write,
 * what Load accepts or refuses, the name order kept in memory, the folder listing and the
 * remembered last library. Expected files are put together from library_header and library_record
 * and compared byte for byte with read_library, or written with write_library and then loaded. Two
 * pieces of state lie outside the ColorLibrary objects: a living HalvionPrefs, without which no
 * last library is kept, and the current libraries folder, which list_color_libraries can switch
 * for the calls after it.
 */
#include "colour/ColorLibrary.h"

#include "SpotLibraryFolder.h"
#include "core/HalvionPrefs.h"
#include "platform/Unicode.h"
#include "support/FileSizeLimit.h"
#include "support/WidePath.h"

#include <gtest/gtest.h>

#include <thread>

namespace fs = std::filesystem;
using namespace colour_test;

namespace {

constexpr int16_t U = CustomColor::unset;

using ColorLibraryFileTest = SpotLibraryFolder;

CustomColor color(const std::string& name, std::array<uint8_t, 3> rgb, const LabRecord& lab) {
    CustomColor c;
    c.set_name(name);
    c.display = rgb;
    c.lab = lab;
    return c;
}

// Lab values are in hundredths, from the solid to the paper, so 5200 is L 52. Red leaves an inner
// tint unset and blue the last one, so gaps in both places must pass through the file.
const LabRecord red_lab = {
    {{5200, 6800, 4500}, {U, U, U}, {7100, 4200, 2500}, {8300, 2100, 1200}, {9500, -50, 250}}};
const LabRecord blue_lab = {
    {{2500, 1800, -6000}, {3900, 900, -4700}, {5300, 400, -3100}, {7600, 100, -1500}, {U, U, U}}};

} // namespace

TEST_F(ColorLibraryFileTest, SavesTwoColoursInTheFileLayoutAndLoadsThemBack) {
    // The preferences object has to exist before SaveAs, since the name of the last library is
    // dropped without one.
    HalvionPrefs prefs;
    ColorLibrary library;
    // SaveAs replaces the file name given here with its own argument, and the lock goes into the
    // file as the 16-bit value 1.
    library.header = {
        "ignored", "PANTONE ", "PMS ", "", " C", " CV", "Coated", "Reproduced under licence", true};
    // Red is added first but saved second, because the order ignores case. A plain byte comparison
    // would put 'R' (0x52) before 'b' (0x62).
    library.AddColor(color("Red 032", {239, 51, 64}, red_lab));
    library.AddColor(color("blue 072", {16, 6, 159}, blue_lab));
    ASSERT_TRUE(library.SaveAs(L"Coated Lib"));
    EXPECT_EQ(prefs.get_last_color_library(), L"Coated Lib");

    const Bytes expected = joined({
        library_header({"Coated Lib", "PANTONE ", "PMS ", "", " C", " CV", "Coated",
                        "Reproduced under licence", 2, 1}),
        library_record("blue 072", {16, 6, 159}, blue_lab),
        library_record("Red 032", {239, 51, 64}, red_lab),
    });
    EXPECT_TRUE(same_bytes(read_library("Coated Lib"), expected));

    ColorLibrary back;
    ASSERT_TRUE(back.Load(L"Coated Lib"));
    EXPECT_EQ(back.header.file_name, "Coated Lib");
    EXPECT_EQ(back.header.prefix2, "PMS ");
    EXPECT_EQ(back.header.suffix2, " CV");
    EXPECT_EQ(back.header.notice, "Reproduced under licence");
    EXPECT_TRUE(back.header.locked);
    ASSERT_EQ(back.colors().size(), 2u);
    const CustomColor& red = back.colors()[1];
    EXPECT_EQ(red.name(), "PANTONE Red 032 C") << "prefix 1, short name, suffix 1";
    EXPECT_EQ(red.short_name(), "Red 032");
    EXPECT_EQ(red.display, (std::array<uint8_t, 3>{239, 51, 64}));
    EXPECT_EQ(red.lab, red_lab) << "unset values stay unset";
    EXPECT_FALSE(red.has_tint_table());

    // The short name is what goes back into the file.
    ASSERT_TRUE(back.Save(L"Coated Lib"));
    EXPECT_TRUE(same_bytes(read_library("Coated Lib"), expected));
}

// Save writes over the file from its start and does not shorten it. With A, B, C, D on disk and A,
// D in memory, D lands on B's place and the old C and D stay behind it. The count of 2 in the
// header is what keeps Load away from that tail.
TEST_F(ColorLibraryFileTest, ASaveOverALongerFileKeepsTheOldRecordsAfterTheNewLastOne) {
    ColorLibrary library;
    for (const char* name : {"A", "B", "C", "D"})
        library.AddColor(color(name, {1, 2, 3}, red_lab));
    ASSERT_TRUE(library.SaveAs(L"Shrinks"));
    ASSERT_TRUE(library.RemoveColor("b"));
    ASSERT_TRUE(library.RemoveColor("C"));
    ASSERT_TRUE(library.Save(L"Shrinks"));

    const Bytes expected = joined({
        library_header({"Shrinks", "", "", "", "", "", "", "", 2, 0}),
        library_record("A", {1, 2, 3}, red_lab),
        library_record("D", {1, 2, 3}, red_lab),
        library_record("C", {1, 2, 3}, red_lab), // the old third and fourth records
        library_record("D", {1, 2, 3}, red_lab),
    });
    EXPECT_TRUE(same_bytes(read_library("Shrinks"), expected));
    ColorLibrary back;
    ASSERT_TRUE(back.Load(L"Shrinks"));
    ASSERT_EQ(back.colors().size(), 2u);
    EXPECT_EQ(back.colors()[1].name(), "D");
}

TEST_F(ColorLibraryFileTest, LoadsWhatTheFileHoldsAndRefusesWhatIsNoLibrary) {
    const Bytes red = library_record("Red", {9, 8, 7}, red_lab);
    // The name slot takes 48 bytes, a length and up to 47 characters, so 50 bytes end just after
    // it and cannot make a record.
    Bytes half_record(red.begin(), red.begin() + 50);
    Bytes long_name = red;
    long_name[0] = 200; // a length beyond the slot, which is full
    std::fill(long_name.begin() + 1, long_name.begin() + 48, 'x');
    // The magic is intact here, but 1023 bytes are one too few for the header, so the length alone
    // must cause the refusal.
    Bytes magic_only = library_header({});
    magic_only.resize(1023);
    Bytes no_magic = library_header({"", "", "", "", "", "", "", "", 1, 0});
    no_magic[3] = 0xE9;

    struct Case {
        const char* name;
        Bytes bytes;
        bool ok;
        size_t colors;
        bool locked;
        std::string first_name;
    };
    // The count is read as signed 16-bit, so 0x8000 is -32768 and yields no colours. The lock is
    // stored high byte first, and testing the whole field for nonzero would wrongly lock on
    // 0x0100.
    const Case cases[] = {
        {"no records", library_header({}), true, 0, false, ""},
        {"a count of 0x8000 is negative: none",
         joined({library_header({"", "", "", "", "", "", "", "", 0x8000, 0}), red}), true, 0, false,
         ""},
        {"00 01 locks", library_header({"", "", "", "", "", "", "", "", 0, 0x0001}), true, 0, true,
         ""},
        {"01 00 does not", library_header({"", "", "", "", "", "", "", "", 0, 0x0100}), true, 0,
         false, ""},
        {"a count beyond the file: the whole records",
         joined({library_header({"", "P ", "", "", " Q", "", "", "", 3, 0}), red, half_record}),
         true, 1, false, "P Red Q"},
        {"a name length beyond its slot is cut at 47",
         joined({library_header({"", "", "", "", "", "", "", "", 1, 0}), long_name}), true, 1,
         false, std::string(47, 'x')},
        {"no magic", joined({no_magic, red}), false, 1, true, "Kept"},
        {"a header cut short", magic_only, false, 1, true, "Kept"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_library("lib", c.bytes);
        ColorLibrary library;
        // The library starts locked and with one colour, so a load that succeeds must replace
        // both, and one that is refused must leave both as they were.
        library.header.locked = true;
        library.AddColor(color("Kept", {0, 0, 0}, red_lab));
        EXPECT_EQ(library.Load(L"lib"), c.ok);
        EXPECT_EQ(library.colors().size(), c.colors);
        EXPECT_EQ(library.header.locked, c.locked);
        // Cases that end without colours have no first name to compare.
        if (!library.colors().empty()) {
            EXPECT_EQ(library.colors()[0].name(), c.first_name);
        }
    }
    EXPECT_FALSE(ColorLibrary().Load(L"missing"));
}

TEST_F(ColorLibraryFileTest, SaveAsCreatesAndSaveReportsEveryFailure) {
    ColorLibrary empty;
    EXPECT_FALSE(empty.Save(L"New")) << "Save needs the file";
    EXPECT_FALSE(fs::exists(libraries() / "New"));
    ASSERT_TRUE(empty.SaveAs(L"New"));
    EXPECT_TRUE(
        same_bytes(read_library("New"), library_header({"New", "", "", "", "", "", "", "", 0, 0})));

    // A folder already holding the name, and a path through folders that do not exist, must both
    // come back as false from SaveAs.
    fs::create_directories(libraries() / "A Folder");
    EXPECT_FALSE(empty.SaveAs(L"A Folder"));
    EXPECT_FALSE(empty.SaveAs(L"no/such/folder"));

    // A disk that fills part way: the header fits, the records do not.
    ColorLibrary ten;
    for (char c = 'a'; c < 'k'; ++c)
        ten.AddColor(color(std::string(1, c), {0, 0, 0}, red_lab));
    bool saved;
    {
        // The header takes 1024 bytes and ten records of more than 50 bytes each pass 1500, so the
        // write fails among the records. The limit must end with this block, as the full library
        // written below is far larger.
        const test_support::FileSizeLimit limit(1500);
        ASSERT_TRUE(limit.active());
        saved = ten.Save(L"New");
    }
    EXPECT_FALSE(saved);

    // One colour more than a file can count: nothing is written.
    Bytes full = library_header({"", "", "", "", "", "", "", "", 32767, 0});
    for (int k = 0; k < 32767; ++k) {
        // Adding 100000 gives each number six digits, so text order equals number order and the
        // records already lie sorted. Without it "c10" would come before "c9".
        const Bytes record = library_record("c" + std::to_string(100000 + k), {0, 0, 0}, red_lab);
        full.insert(full.end(), record.begin(), record.end());
    }
    write_library("Full", full);
    ColorLibrary most;
    ASSERT_TRUE(most.Load(L"Full"));
    ASSERT_EQ(most.colors().size(), ColorLibrary::most_colors);
    EXPECT_TRUE(most.Save(L"Full"));
    // This makes 32768 colours, one more than a signed 16-bit count can hold. Save has to notice
    // before it writes, which the unchanged file size confirms.
    most.AddColor(color("zz", {0, 0, 0}, red_lab));
    EXPECT_FALSE(most.Save(L"Full"));
    EXPECT_EQ(fs::file_size(libraries() / "Full"), full.size());
}

// A new install has no libraries folder until its first library.
TEST_F(ColorLibraryFileTest, TheFirstLibraryMakesTheLibrariesFolder) {
    // The parent goes too, so SaveAs must create more than one level of folders.
    fs::remove_all(libraries().parent_path());
    ASSERT_TRUE(ColorLibrary().SaveAs(L"First"));
    EXPECT_TRUE(is_color_library_file(L"First"));
}

// Six additions leave five colours, because GREEN takes the place of Green. The order compares
// lower-case forms: '_' (0x5F) lies below 'a' (0x61) but above 'Z' (0x5A), so folding to upper
// case would move "_first" behind "Orange".
TEST_F(ColorLibraryFileTest, AddsFindsAndRemovesInCaseBlindNameOrder) {
    ColorLibrary library;
    for (const char* name : {"Orange", "blue", "Green"})
        library.AddColor(color(name, {1, 1, 1}, red_lab));
    library.AddColor(color("GREEN", {2, 2, 2}, blue_lab));
    library.AddColor(color("_first", {3, 3, 3}, red_lab)); // '_' sorts below the folded letters
    // Ninety characters exceed both limits: the full name keeps 87 and the short name 47.
    library.AddColor(color(std::string(90, 'y'), {4, 4, 4}, red_lab));

    std::vector<std::string> names;
    for (const CustomColor& c : library.colors())
        names.push_back(c.name());
    EXPECT_EQ(names, (std::vector<std::string>{"_first", "blue", "GREEN", "Orange",
                                               std::string(87, 'y')}));
    const CustomColor& green = library.colors()[2];
    EXPECT_EQ(green.short_name(), "GREEN") << "a name differing only in case replaces the colour";
    EXPECT_EQ(green.display, (std::array<uint8_t, 3>{2, 2, 2}));
    EXPECT_EQ(green.lab, blue_lab);
    EXPECT_EQ(library.colors()[4].short_name(), std::string(47, 'y'))
        << "the short name is cut to its slot";

    // FindColor gives the position in colors(), counted from 0, unlike the index functions, which
    // count records from 1.
    EXPECT_EQ(library.FindColor("ORANGE"), 3);
    EXPECT_EQ(library.FindColor("_FIRST"), 0);
    EXPECT_EQ(library.FindColor("Purple"), ColorLibrary::not_found);
    EXPECT_EQ(library.FindColor("Aqua"), ColorLibrary::not_found);
    EXPECT_FALSE(library.RemoveColor("Purple"));
    EXPECT_TRUE(library.RemoveColor("Blue"));
    // Removing blue moves the later colours down by one, so GREEN goes from 2 to 1. Positions
    // found before a removal must not be reused.
    EXPECT_EQ(library.FindColor("green"), 1);

    library.header.prefix1 = "P";
    library.header.locked = true;
    EXPECT_TRUE(library.Clear());
    EXPECT_TRUE(library.colors().empty());
    EXPECT_EQ(library.header.prefix1, "");
    EXPECT_TRUE(library.header.locked) << "Clear leaves the lock";
}

TEST_F(ColorLibraryFileTest, ListsOnlyLibraryFilesOfTheLibrariesFolder) {
    write_library("Lib A", library_header({}));
    Bytes cut = library_header({});
    cut.resize(1023);
    write_library("Cut", cut);
    // Long enough for a header, so only its content can rule this file out.
    write_library("Other", Bytes(2000, 0x67));
    fs::create_directories(libraries() / "Sub");

    // The listing must replace what the vector held, not append to it.
    std::vector<std::wstring> names{L"stale"};
    EXPECT_TRUE(list_color_libraries(names));
    EXPECT_EQ(names, std::vector<std::wstring>{L"Lib A"});
    EXPECT_TRUE(is_color_library_file(L"Lib A"));
    EXPECT_FALSE(is_color_library_file(L"Cut"));
    EXPECT_FALSE(is_color_library_file(L"Other"));
    // Existence asks only for a file of that name, so one that is no library still counts.
    EXPECT_TRUE(color_library_exists(L"Other"));
    EXPECT_FALSE(color_library_exists(L"Gone"));
    std::string path;
    get_color_library_path(L"Lib A", path);
    EXPECT_EQ(fs::path(path).lexically_normal(), libraries() / "Lib A");

    // With a base folder the libraries lie beside it.
    const fs::path elsewhere = root() / "other" / "bin";
    fs::create_directories(elsewhere);
    fs::create_directories(root() / "other" / "Color" / "Libraries");
    write(root() / "other" / "Color" / "Libraries" / "Lib B", library_header({}));
    EXPECT_TRUE(list_color_libraries(names, test_support::wide(elsewhere).c_str()));
    EXPECT_EQ(names, std::vector<std::wstring>{L"Lib B"});
    // The listing with a base folder also switched the folder for later calls, so Lib A is no
    // longer found although it still exists.
    EXPECT_FALSE(is_color_library_file(L"Lib A"));
    // Listing without a base folder switches back. RemoveFile below would otherwise look for Lib A
    // in the other folder.
    list_color_libraries(names);

    EXPECT_TRUE(ColorLibrary::RemoveFile(L"Lib A"));
    EXPECT_FALSE(fs::exists(libraries() / "Lib A"));
    EXPECT_FALSE(ColorLibrary::RemoveFile(L"Lib A"));
}

TEST_F(ColorLibraryFileTest, TheLastLibraryIsAPreference) {
    std::wstring name = L"x";
    // A failed query also empties the caller's string, so "x" must not survive.
    EXPECT_FALSE(get_last_color_library(name)) << "no preferences";
    EXPECT_EQ(name, L"");
    set_last_color_library(L"ignored");
    HalvionPrefs prefs;
    // Still nothing: the name set while no preferences existed was dropped, not kept for later.
    EXPECT_FALSE(get_last_color_library(name));
    set_last_color_library(L"Spot Library");
    EXPECT_TRUE(get_last_color_library(name));
    EXPECT_EQ(name, L"Spot Library");
    EXPECT_EQ(prefs.get_last_color_library(), L"Spot Library");
}

// The dialogs list on the user-interface thread while the separations stages
// look colours up on theirs: every path is whole, of one folder or the other.
TEST_F(ColorLibraryFileTest, ListingAndPathsFromTwoThreads) {
    const fs::path other = root() / "other" / "bin";
    const std::string mine = (libraries() / "Lib").string();
    const std::string theirs = (root() / "other" / "Color" / "Libraries" / "Lib").string();
    std::thread lister([&] {
        std::vector<std::wstring> names;
        // Odd rounds switch to the other folder and even rounds switch back, while the main thread
        // asks for paths. Either folder is a right answer; a mixture of the two is not.
        for (int i = 0; i < 300; ++i)
            list_color_libraries(names, i % 2 ? test_support::wide(other).c_str() : nullptr);
        // Ends on the default folder, so the switch does not reach into later tests.
        list_color_libraries(names);
    });
    for (int i = 0; i < 300; ++i) {
        std::string path;
        get_color_library_path(L"Lib", path);
        const fs::path normal = fs::path(path).lexically_normal();
        ASSERT_TRUE(normal == fs::path(mine) || normal == fs::path(theirs)) << path;
    }
    lister.join();
}
