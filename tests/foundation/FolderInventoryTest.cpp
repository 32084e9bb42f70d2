/*
 * Checks the listing of a folder's plain files with their sizes and write times. The function
 * returns an array and fills in the number of files and their total size, and a null array tells
 * an unreadable folder from an empty one.
 */
#include "foundation/FolderInventory.h"

#include "support/FileContents.h"
#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"
#include "support/WidePath.h"

#include <gtest/gtest.h>

#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using test_support::TempFolder;
using test_support::wide;
using test_support::write_file;

// The time is set after writing, since writing would change it again. Whole seconds let the test
// compare times exactly.
void make_file(const fs::path& path, size_t size, time_t written) {
    write_file(path, std::string(size, 'x'));
    const timespec times[2] = {{written, 0}, {written, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

TEST(FolderInventory, PlainFilesWithSizesAndCalendarTimes) {
    // West of UTC a time shifted to local time would make files look hours older.
    struct WestOfUtc {
        std::optional<test_support::ScopedEnvironment> tz;
        WestOfUtc() {
            // The C library takes up a changed TZ through tzset, so it is called after setting the
            // variable and again after restoring it.
            tz.emplace("TZ", "EST5EDT");
            tzset();
        }
        ~WestOfUtc() {
            tz.reset();
            tzset();
        }
    } west;
    const TempFolder temp;
    const time_t now = time(nullptr);
    make_file(temp / "old.ps", 2048, now - 200);
    make_file(temp / "new.ps", 512, now);
    // The subfolder must not appear in the count of 2.
    fs::create_directory(temp / "sub");

    int32_t count = -1;
    double total = -1;
    const auto files = collect_folder_files(wide(temp.path()) + L"/", count, total);
    ASSERT_NE(files, nullptr);
    ASSERT_EQ(count, 2);
    // The total is in units of 1024 bytes: (2048 + 512) / 1024 = 2.5.
    EXPECT_DOUBLE_EQ(total, 2.5);
    // Looking files up by name keeps the test independent of their order in the array.
    std::map<std::wstring, const FolderFileInfo*> by_name;
    for (int i = 0; i < count; ++i)
        by_name[files[i].name] = &files[i];
    ASSERT_EQ(by_name.count(L"old.ps"), 1u);
    EXPECT_EQ(by_name[L"old.ps"]->size, 2048);
    EXPECT_EQ(by_name[L"old.ps"]->last_write, now - 200);
    EXPECT_EQ(by_name[L"new.ps"]->last_write, now);
}

TEST(FolderInventory, AnUnreadableFolderGivesNothing) {
    const TempFolder temp;
    // The values of -1 show that both outputs are set to 0 even on failure.
    int32_t count = -1;
    double total = -1;
    EXPECT_EQ(collect_folder_files(wide(temp / "none") + L"/", count, total), nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(total, 0);

    const auto empty = collect_folder_files(wide(temp.path()) + L"/", count, total);
    EXPECT_NE(empty, nullptr);
    EXPECT_EQ(count, 0);
}

} // namespace
