// The lists of control scales the operator chooses from.

#include "MarkFixture.h"

#include "rip/marks/ControlScaleLists.h"
#include "support/CatalogueFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

using namespace marks_test;

// Gives each test its own program folder with both scale folders present but empty. Kind 4 lists
// the CMYK folder and kind 1 the grayscale one.
class ControlScaleListsTest : public ::testing::Test {
protected:
    ControlScaleListsTest() {
        std::filesystem::create_directories(program / "psfs" / "CMYKControlScales");
        std::filesystem::create_directories(program / "psfs" / "GrayscaleControlScales");
    }

    // A scale needs both halves: the file on disk for the scan to find, and the facts the fake
    // reader returns under the same name.
    void add_file(const char* folder, const std::string& name, const EpsFacts& facts) {
        test_support::write_file(program / "psfs" / folder, name, "%!PS\n");
        reader.files[platform::from_utf8(name)] = facts;
    }

    // Directory iteration has no specified order, so lists of several names are sorted before
    // comparing.
    static std::vector<std::wstring> sorted(std::vector<std::wstring> names) {
        std::sort(names.begin(), names.end());
        return names;
    }

    test_support::ScopedProgramFolder program;
    FakeEpsReader reader;
    ControlScaleLists lists;
};

TEST_F(ControlScaleListsTest, ListsTheEpsFilesOfEachKind) {
    add_file("CMYKControlScales", "Strip A.eps", eps(0, 0, 100, 10, "A"));
    // What the reader reports decides, not the extension: this file has empty facts and is left
    // out, while "Strip B" is listed without an extension. The directory named Folder.eps is
    // skipped too.
    add_file("CMYKControlScales", "readme.txt", EpsFacts{});
    add_file("CMYKControlScales", "Strip B", eps(0, 0, 100, 10, "B"));
    std::filesystem::create_directories(program / "psfs" / "CMYKControlScales" / "Folder.eps");
    add_file("GrayscaleControlScales", "Steps.eps", eps(0, 0, 100, 10, "Steps"));

    std::vector<std::wstring> names{L"left over"};
    EXPECT_TRUE(lists.list(names, 4));
    EXPECT_EQ((std::vector<std::wstring>{L"Strip A.eps", L"Strip B"}), sorted(names));
    EXPECT_TRUE(lists.list(names, 1));
    EXPECT_EQ(std::vector<std::wstring>{L"Steps.eps"}, names);
}

TEST_F(ControlScaleListsTest, OtherKindsLeaveTheListAlone) {
    std::vector<std::wstring> names{L"kept"};
    // An unknown kind returns false before any file is read, and the caller's names stay as they
    // were.
    for (const int32_t kind : {0, 2, 3, 5, -1})
        EXPECT_FALSE(lists.list(names, kind));
    EXPECT_EQ(std::vector<std::wstring>{L"kept"}, names);
    EXPECT_TRUE(reader.paths_read.empty());
}

TEST_F(ControlScaleListsTest, FoldersAreScannedOncePerRun) {
    add_file("CMYKControlScales", "Strip A.eps", eps(0, 0, 100, 10, "A"));
    std::vector<std::wstring> names;
    lists.list(names, 4);
    // Added after the first scan, so it must stay unlisted; the single path read at the end shows
    // that neither later call scanned again.
    add_file("CMYKControlScales", "Strip B.eps", eps(0, 0, 100, 10, "B"));
    lists.list(names, 1);
    lists.list(names, 4);

    EXPECT_EQ(std::vector<std::wstring>{L"Strip A.eps"}, names);
    EXPECT_EQ(1u, reader.paths_read.size());
}

TEST_F(ControlScaleListsTest, AFileThatCannotBeReadFailsTheScanUntilItCan) {
    add_file("CMYKControlScales", "Strip A.eps", eps(0, 0, 100, 10, "A"));
    add_file("GrayscaleControlScales", "Locked.eps", eps(0, 0, 100, 10, "Locked"));
    // The file stays on disk without facts, so reading it fails. Asking for kind 4 still throws
    // although the file is grayscale, because one scan covers both folders.
    reader.files.erase(L"Locked.eps");
    std::vector<std::wstring> names;
    EXPECT_THROW(lists.list(names, 4), osl_runtime_error);

    // A failed scan is not kept as the result: the next call scans again and finds the file.
    reader.files[L"Locked.eps"] = eps(0, 0, 100, 10, "Locked");
    EXPECT_TRUE(lists.list(names, 1));
    EXPECT_EQ(std::vector<std::wstring>{L"Locked.eps"}, names);
}

TEST_F(ControlScaleListsTest, WithoutAnEpsReaderTheListsAreEmptyUntilOneIsSet) {
    add_file("CMYKControlScales", "Strip A.eps", eps(0, 0, 100, 10, "A"));
    // With no reader the call still succeeds and clears the names, but that empty result must not
    // count as the run's one scan, or the reader set below would go unused.
    set_eps_facts_reader(nullptr);
    std::vector<std::wstring> names{L"left over"};
    EXPECT_TRUE(lists.list(names, 4));
    EXPECT_TRUE(names.empty());

    set_eps_facts_reader(&reader);
    EXPECT_TRUE(lists.list(names, 4));
    EXPECT_EQ(std::vector<std::wstring>{L"Strip A.eps"}, names);
}

TEST_F(ControlScaleListsTest, MissingFoldersGiveEmptyLists) {
    // Removes the folders the constructor made; a missing folder counts as an empty list, not a
    // failure.
    std::filesystem::remove_all(program / "psfs");
    std::vector<std::wstring> names{L"left over"};
    EXPECT_TRUE(list_control_scales(names, 1));
    EXPECT_TRUE(names.empty());
}

} // namespace
