/*
 * Checks FolderSpec, which holds the path of one folder, and the free functions that split a file
 * path into folder and name. A FolderSpec is first given a folder, by path, by joining two parts
 * or by a special-folder value, and its file operations then take names relative to that folder. A
 * setter that fails returns false and leaves the object empty, so several tests fill it beforehand
 * to see the old path go. The listing tests share a fixture that lays out one file for each
 * filter.
 */
#include "foundation/FolderSpec.h"

#include "foundation/osl_exception.h"
#include "platform/FileStatus.h"
#include "platform/Unicode.h"
#include "platform/Win32Error.h"
#include "support/ExpectError.h"
#include "support/FileContents.h"
#include "support/ProgramFolder.h"
#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"
#include "support/WidePath.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using test_support::TempFolder;
using test_support::wide;
using test_support::write_file;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

TEST(FolderSpec, SettersKeepOnlyAbsolutePathsOfExistingFolders) {
    const TempFolder temp;
    write_file(temp / "file.ps");
    fs::create_directory(temp / "sub");
    // In the last case the text before the zero names an existing folder, so a check that stopped
    // at the zero would wrongly accept the path.
    const struct {
        const char* name;
        std::wstring path;
        bool valid;
    } cases[] = {
        {"existing_folder", wide(temp.path()), true},
        {"trailing_slash_kept", wide(temp.path()) + L"/", true},
        {"root", L"/", true},
        {"file", wide(temp / "file.ps"), false},
        {"missing", wide(temp / "none"), false},
        {"relative", L"sub", false},
        {"windows_form", L"C:\\jobs", false},
        {"empty", L"", false},
        {"zero_inside", wide(temp.path()) + std::wstring(1, L'\0') + L"x", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FolderSpec folder;
        // A valid folder is set first, so that a refused path is seen to clear it and not merely
        // to leave it as it was.
        ASSERT_TRUE(folder.set_string(wide(temp.path())));
        EXPECT_EQ(folder.set_string(c.path), c.valid);
        EXPECT_EQ(folder.get_path(), c.valid ? c.path : L"");
    }
}

// Separators meeting at the join become one, while those at the end of the relative part stay:
// base + "//" with "a/b/" gives base + "/a/b/".
TEST(FolderSpec, SetPathJoinsWithOneSeparator) {
    const TempFolder temp;
    fs::create_directories(temp / "a" / "b");
    const std::wstring base = wide(temp.path());
    const struct {
        // An empty expected path stands for a refusal: set_path returns false and the object holds
        // nothing.
        std::wstring folder, relative, expected;
    } cases[] = {
        {base, L"a", base + L"/a"},
        {base + L"/", L"/a/b", base + L"/a/b"},
        {base + L"//", L"a/b/", base + L"/a/b/"},
        {base, L"", base},
        {base, L"none", L""},
        {L"", L"a", L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::to_utf8(c.folder + L" + " + c.relative));
        FolderSpec folder;
        EXPECT_EQ(folder.set_path(c.folder, c.relative), !c.expected.empty());
        EXPECT_EQ(folder.get_path(), c.expected);
    }
    FolderSpec folder;
    ASSERT_TRUE(folder.set_string(base + L"/a/"));
    // The stored path already ends in a slash, so no second one is put before the name.
    EXPECT_EQ(folder.file_path(L"x.ps"), base + L"/a/x.ps");
    EXPECT_EQ(FolderSpec().file_path(L"x.ps"), L"x.ps") << "an empty folder leaves names relative";
}

TEST(FolderSpec, SpecialFolders) {
    const test_support::ScopedProgramFolder program;
    const TempFolder data;
    // Points the user's data folder at a temporary one, so that both appdata and userprefs have a
    // known answer.
    const test_support::ScopedEnvironment xdg("XDG_DATA_HOME", data.path().c_str());

    FolderSpec folder;
    EXPECT_TRUE(folder.set(appfolder));
    EXPECT_EQ(folder.get_path(), program.wide());
    EXPECT_TRUE(folder.set(appdata));
    EXPECT_EQ(folder.get_path(), wide(data.path()));
    EXPECT_TRUE(folder.set(userprefs));
    EXPECT_EQ(folder.get_path(), wide(data.path()));
    EXPECT_TRUE(folder.set(current));
    EXPECT_EQ(folder.get_path(), wide(fs::current_path()));

    // Overrides the variable a second time, now with a missing folder. Locals are destroyed in
    // reverse order, so this override ends before the outer one.
    const test_support::ScopedEnvironment missing("XDG_DATA_HOME", (data / "none").c_str());
    EXPECT_FALSE(folder.set(appdata));
    // The object held the current folder until now; the failed set has emptied it.
    EXPECT_TRUE(folder.is_empty());
}

TEST(FolderSpec, RefusedSpecialFolders) {
    const struct {
        // A plain number, so that values such as -1 can be tried too; it is cast only at the call.
        int value;
        const wchar_t* text;
    } cases[] = {
        {1, L"FolderSpec::set(sysprefs) not implemented"},
        {4, L"invalid SPECIAL_FOLDER to FolderSpec::set()"},
        {6, L"invalid SPECIAL_FOLDER to FolderSpec::set()"},
        {-1, L"invalid SPECIAL_FOLDER to FolderSpec::set()"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        FolderSpec folder;
        // These values raise a logic error, unlike a special folder that is missing on disk, for
        // which set just returns false.
        EXPECT_EQ(test_support::expect_error<osl_logic_error>(
                      [&] { folder.set(static_cast<SPECIAL_FOLDER>(c.value)); }),
                  c.text);
    }
}

TEST(FolderSpec, FileOperationsInsideTheFolder) {
    const TempFolder temp;
    FolderSpec folder;
    ASSERT_TRUE(folder.set_string(wide(temp.path())));

    FolderSpec sub;
    // Makes the folder on disk and sets the second argument to it, so the caller needs no set of
    // its own.
    folder.create_subfolder(L"PS Logs", sub);
    EXPECT_EQ(sub.get_path(), wide(temp / "PS Logs"));
    EXPECT_TRUE(fs::is_directory(temp / "PS Logs"));
    FolderSpec again;
    folder.create_subfolder(L"PS Logs", again); // an existing folder is no error
    EXPECT_EQ(again.get_path(), sub.get_path());

    write_file(temp / "job.ps", "12345");
    EXPECT_TRUE(folder.exists(L"job.ps"));
    EXPECT_TRUE(folder.exists(L"PS Logs"));
    EXPECT_FALSE(folder.exists(L"none.ps"));
    EXPECT_EQ(folder.get_file_size(L"job.ps"), 5u);

    folder.move_file(L"job.ps", L"renamed.ps");
    EXPECT_FALSE(folder.exists(L"job.ps"));
    EXPECT_TRUE(folder.exists(L"renamed.ps"));

    folder.delete_file(L"renamed.ps");
    EXPECT_FALSE(folder.exists(L"renamed.ps"));
    folder.delete_file(L"renamed.ps"); // missing: no error
}

// Lays out seven files and a folder, each there for one rule: upper-case and missing extensions, a
// name starting with a dot, a file marked hidden, a read-only file, and a folder whose name ends
// like the wanted files.
class FolderListing : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.set_string(wide(temp.path())));
        for (const char* name :
             {"a.hvp", "B.HVP", "c.ps", "noext", ".hidden.hvp", "marked.hvp", "locked.hvp"})
            write_file(temp / name);
        fs::create_directory(temp / "folder.hvp");
        // The owner may read but not write, which is what the read-only flags look for.
        fs::permissions(temp / "locked.hvp", fs::perms::owner_read);
        // The mark is kept as an extended attribute, which not every file system has. A result
        // other than 0 leaves the flag false, and the tests that count on the mark skip
        // themselves.
        marked = platform::set_hidden_mark(wide(temp / "marked.hvp"), true) == 0;
    }

    // Starts with an old entry, so each expectation also proves that list empties the vector
    // before filling it.
    std::vector<std::wstring> list(const wchar_t* extension, uint32_t flags) {
        std::vector<std::wstring> names{L"left over"};
        folder.list(names, 0, extension, flags);
        return names;
    }

    TempFolder temp;
    FolderSpec folder;
    bool marked = false;
};

TEST_F(FolderListing, ExtensionMatchesWithoutCaseAndNeverAFolder) {
    if (!marked)
        GTEST_SKIP() << "the file system keeps no extended attributes";
    EXPECT_THAT(list(L"hvp", 0), UnorderedElementsAre(L"a.hvp", L"B.HVP", L".hidden.hvp",
                                                      L"marked.hvp", L"locked.hvp"));
    // A null extension lets all files through, "noext" included, but still not the folder.
    EXPECT_THAT(list(nullptr, 0),
                UnorderedElementsAre(L"a.hvp", L"B.HVP", L"c.ps", L"noext", L".hidden.hvp",
                                     L"marked.hvp", L"locked.hvp"));
}

TEST_F(FolderListing, AttributeFlags) {
    if (!marked)
        GTEST_SKIP() << "the file system keeps no extended attributes";
    // A file is hidden either by a leading dot or by its mark, so both ".hidden.hvp" and
    // "marked.hvp" drop out here.
    EXPECT_THAT(list(L"hvp", list_skip_hidden),
                UnorderedElementsAre(L"a.hvp", L"B.HVP", L"locked.hvp"));
    EXPECT_THAT(list(L"hvp", list_only_hidden),
                UnorderedElementsAre(L".hidden.hvp", L"marked.hvp"));
    // The two flags exclude each other, and no file can satisfy both.
    EXPECT_THAT(list(L"hvp", list_skip_hidden | list_only_hidden), IsEmpty());
    EXPECT_THAT(list(L"hvp", list_skip_read_only),
                UnorderedElementsAre(L"a.hvp", L"B.HVP", L".hidden.hvp", L"marked.hvp"));
    EXPECT_THAT(list(L"hvp", list_only_read_only), UnorderedElementsAre(L"locked.hvp"));
}

TEST_F(FolderListing, NothingToListIsAnEmptyList) {
    EXPECT_THAT(list(L"pdf", 0), IsEmpty());

    FolderSpec gone;
    ASSERT_TRUE(gone.set_string(wide(temp.path())));
    // The object keeps its path after the folder has gone. Listing it then raises nothing and
    // still clears the old entry.
    fs::remove_all(temp.path());
    std::vector<std::wstring> names{L"left over"};
    gone.list(names, 0, L"hvp", list_skip_hidden);
    EXPECT_THAT(names, IsEmpty());
}

TEST(FolderSpecSplit, SplitFilePathSetsTheFolderWhenItExists) {
    const TempFolder temp;
    const std::wstring base = wide(temp.path());
    const struct {
        const char* name;
        std::wstring path;
        // The extension keeps its dot and begins at the last one: "job.tar.gz" gives "job.tar" and
        // ".gz". The folder "unchanged" is a word of this table for a path without a folder part.
        std::wstring folder, stem, extension;
    } cases[] = {
        {"full_path", base + L"/job.tar.gz", base + L"/", L"job.tar", L".gz"},
        {"missing_folder", base + L"/none/job.ps", L"", L"job", L".ps"},
        {"backslash_splits_too", L"C:\\jobs\\job.ps", L"", L"job", L".ps"},
        {"bare_name_keeps_the_folder", L"job.ps", L"unchanged", L"job", L".ps"},
        {"no_extension", base + L"/job", base + L"/", L"job", L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FolderSpec folder;
        // Starting from a known folder tells three outcomes apart: replaced by the path's folder,
        // emptied because that folder is missing, or kept because the path names none.
        folder.set_string(base);
        // Filled beforehand, so that "job" without an extension must actively clear the old text.
        std::wstring stem = L"x", extension = L"x", name;
        split_file_path(c.path, folder, stem, extension);
        EXPECT_EQ(folder.get_path(), c.folder == L"unchanged" ? base : c.folder);
        EXPECT_EQ(stem, c.stem);
        EXPECT_EQ(extension, c.extension);

        FolderSpec folder2;
        folder2.set_string(base);
        // Same split, but the name comes back in one piece, so it must equal stem and extension
        // put together.
        split_file_path_str(c.path, folder2, name);
        EXPECT_EQ(folder2.get_path(), folder.get_path());
        EXPECT_EQ(name, c.stem + c.extension);
    }
}

TEST(FolderSpec, IsDirectoryPath) {
    const TempFolder temp;
    write_file(temp / "f");
    EXPECT_TRUE(is_directory_path(wide(temp.path())));
    EXPECT_TRUE(is_directory_path(L"/"));
    EXPECT_FALSE(is_directory_path(wide(temp / "f")));
    // A relative name is refused whether or not such a folder exists.
    EXPECT_FALSE(is_directory_path(L"tmp"));
    EXPECT_FALSE(is_directory_path(L""));
}

} // namespace
