/*
 * Checks the folder helpers against the real file system, with a fresh temporary folder for each
 * test that touches the disk. Paths are handed to the helpers as wide strings, and what they did
 * is read back through std::filesystem, so a wrong result code and a wrong effect on disk show up
 * separately. The tests share no state except the current folder of the process, which one of them
 * changes and puts back.
 */
#include "foundation/FolderPaths.h"

#include "foundation/osl_exception.h"
#include "platform/Unicode.h"
#include "platform/Win32Error.h"
#include "support/FileContents.h"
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

TEST(FolderPaths, EnsureFolder) {
    const struct {
        const char* name;
        std::wstring below; // appended to the temporary folder; starts with "/" when used so
        int result;
        const char* made; // a folder that must exist afterwards, or null
        // A name that must not be a folder afterwards. For the refused paths it is the first
        // level, "x": it shows that the whole path is checked before anything is created, so
        // "/x/a:b" leaves no half-made "x" behind.
        const char* not_made;
    } cases[] = {
        {"two_missing_levels", L"/x/y", folder_path_valid, "x/y", nullptr},
        {"keeps_letter_case", L"/Spool/Jobs", folder_path_valid, "Spool/Jobs", "spool"},
        {"trailing_slash", L"/x/y/", folder_path_invalid, nullptr, "x"},
        {"blank_component", L"/x/ y", folder_path_invalid, nullptr, "x"},
        {"dot_component", L"/x/../y", folder_path_invalid, nullptr, "x"},
        {"empty_component", L"/x//y", folder_path_invalid, nullptr, "x"},
        {"colon", L"/x/a:b", folder_path_invalid, nullptr, "x"},
        {"a_file_in_the_way", L"/file/y", folder_path_unreachable, nullptr, "file/y"},
        {"existing", L"", folder_path_valid, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TempFolder temp;
        // A plain file where one case needs a folder: "/file/y" is well formed, so the answer is
        // unreachable and not invalid.
        write_file(temp / "file", "x");
        EXPECT_EQ(ensure_folder(wide(temp.path()) + c.below), c.result);
        if (c.made) {
            EXPECT_TRUE(fs::is_directory(temp / c.made));
        }
        if (c.not_made) {
            EXPECT_FALSE(fs::is_directory(temp / c.not_made));
        }
    }
    EXPECT_EQ(ensure_folder(L"relative/x"), folder_path_invalid);
    EXPECT_EQ(ensure_folder(L"C:\\x\\y"), folder_path_invalid);
    EXPECT_EQ(ensure_folder(L""), folder_path_invalid);
    // The root has nothing to create and is still a valid path.
    EXPECT_EQ(ensure_folder(L"/"), folder_path_valid);
    EXPECT_EQ(create_folder_path(nullptr, true), folder_path_invalid);
}

TEST(FolderPaths, CheckOnlyCreatesNothing) {
    const TempFolder temp;
    // With true only the form of the path is judged: neither level exists, yet the answer is
    // valid. The same call with false then makes both levels.
    EXPECT_EQ(create_folder_path(wide(temp / "x" / "y").c_str(), true), folder_path_valid);
    EXPECT_FALSE(fs::exists(temp / "x"));
    EXPECT_EQ(create_folder_path(wide(temp / "x" / "y").c_str(), false), folder_path_valid);
    EXPECT_TRUE(fs::is_directory(temp / "x" / "y"));
}

TEST(FolderPaths, CreateFolder) {
    const TempFolder temp;
    create_folder(wide(temp / "one"));
    EXPECT_TRUE(fs::is_directory(temp / "one"));
    EXPECT_NO_THROW(create_folder(wide(temp / "one"))) << "an existing folder is no error";
    // The failures are in the table of context codes.
}

TEST(FolderPaths, SetCurrentFolder) {
    const TempFolder temp;
    // The current folder belongs to the whole process, so it is put back before the temporary
    // folder goes and before another test runs.
    const fs::path saved = fs::current_path();
    set_current_folder(wide(temp.path()));
    // The system may report the folder with symbolic links resolved, hence the canonical form on
    // the other side.
    EXPECT_EQ(fs::current_path(), fs::canonical(temp.path()));
    fs::current_path(saved);
}

TEST(FolderPaths, IsFolderEmpty) {
    const TempFolder temp;
    EXPECT_TRUE(is_folder_empty(wide(temp.path())));
    fs::create_directory(temp / "sub");
    EXPECT_FALSE(is_folder_empty(wide(temp.path()))) << "an empty sub-folder counts";
    EXPECT_TRUE(is_folder_empty(wide(temp / "sub")));
    EXPECT_TRUE(is_folder_empty(wide(temp / "none"))) << "unreadable counts as empty";
}

TEST(FolderPaths, ListFiles) {
    const TempFolder temp;
    for (const char* name : {"Strings.ENGLISH", "strings.French", "other.ps", "noext"})
        write_file(temp / name, "x");
    fs::create_directory(temp / "Strings.dir");
    const std::wstring folder = wide(temp.path());
    // The old entry must vanish: list_files replaces the contents and does not append.
    std::vector<std::wstring> names{L"left over"};

    EXPECT_TRUE(list_files(folder, L"Strings.*", names));
    EXPECT_THAT(names, UnorderedElementsAre(L"Strings.ENGLISH", L"strings.French"));
    // "*.*" also takes "noext", which has no dot, and a slash at the end of the folder makes no
    // difference.
    EXPECT_TRUE(list_files(folder + L"/", L"*.*", names));
    EXPECT_THAT(names,
                UnorderedElementsAre(L"Strings.ENGLISH", L"strings.French", L"other.ps", L"noext"));
    EXPECT_TRUE(list_files(folder, L"*.PS", names));
    EXPECT_THAT(names, UnorderedElementsAre(L"other.ps"));
    EXPECT_FALSE(list_files(folder, L"*.pdf", names)) << "nothing matched";
    EXPECT_THAT(names, IsEmpty());
    // The result tells whether the pattern matched an entry, while the names hold files only. So a
    // matching folder gives true with an empty list.
    EXPECT_TRUE(list_files(folder, L"*.dir", names)) << "a folder matched";
    EXPECT_THAT(names, IsEmpty());
    EXPECT_FALSE(list_files(wide(temp / "none"), L"*.*", names));
}

} // namespace
