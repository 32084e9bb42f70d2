/*
 * Runs the file helper functions on real files: creating, renaming, deleting, sizes, attributes,
 * times, owner, disk space and shortcuts. These helpers report failure through their result, as
 * false, -1, 0 or an empty string, so each test checks the refusal next to the success.
 */
#include "foundation/FileUtilities.h"

#include "platform/FileStatus.h"
#include "support/FileContents.h"
#include "support/TempFolder.h"
#include "support/WidePath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using test_support::TempFolder;
using test_support::wide;
using test_support::write_file;

TEST(FileUtilities, CreateDeleteRename) {
    const TempFolder temp;
    const std::wstring a = wide(temp / "a.ps"), b = wide(temp / "b.ps");
    EXPECT_TRUE(create_new_file(a));
    EXPECT_FALSE(create_new_file(a)) << "it exists";
    EXPECT_EQ(fs::file_size(temp / "a.ps"), 0u);
    EXPECT_TRUE(file_exists(a));

    write_file(temp / "b.ps", "12345");
    // The refused rename must leave the source where it was, and the rename to the free name c.ps
    // then needs it.
    EXPECT_FALSE(rename_file(a, b)) << "never replaces";
    EXPECT_TRUE(fs::exists(temp / "a.ps"));
    EXPECT_TRUE(rename_file(a, wide(temp / "c.ps")));

    EXPECT_TRUE(delete_file_in(wide(temp.path()), L"c.ps"));
    EXPECT_FALSE(delete_file_in(wide(temp.path()), L"c.ps"));
    EXPECT_TRUE(delete_file(b));
    EXPECT_FALSE(file_exists(b));
    EXPECT_TRUE(file_exists(wide(temp.path()))) << "folders exist too";
}

TEST(FileUtilities, SizesAndAttributes) {
    const TempFolder temp;
    write_file(temp / "f.ps", "12345");
    const std::wstring path = wide(temp / "f.ps");
    EXPECT_EQ(get_file_size(path), 5);
    EXPECT_EQ(get_file_size(wide(temp / "none")), -1);
    EXPECT_EQ(get_file_size(wide(temp.path())), -1) << "a folder has no size here";

    // A spool file past 2 GiB (sparse: it takes no room) has its size in 64
    // bits; the 32-bit answer, which cannot hold it, is -1 rather than a
    // wrapped number.
    fs::resize_file(temp / "f.ps", (uint64_t(5) << 30) + 3);
    EXPECT_EQ(get_file_size64(path), (int64_t(5) << 30) + 3);
    EXPECT_EQ(get_file_size(path), -1);
    EXPECT_EQ(get_file_size64(wide(temp / "none")), -1);
    fs::resize_file(temp / "f.ps", 5);

    EXPECT_FALSE(is_read_only(path));
    // Neither remaining permission allows writing, and that alone makes the file read-only for the
    // checks below, whoever runs them.
    fs::permissions(temp / "f.ps", fs::perms::owner_read | fs::perms::others_read);
    EXPECT_TRUE(is_read_only(path));
    EXPECT_FALSE(delete_file(path)) << "a read-only file stays";
    EXPECT_FALSE(touch_file(path)) << "touching writes";
    EXPECT_FALSE(is_read_only(wide(temp / "none")));
}

TEST(FileUtilities, HiddenFiles) {
    const TempFolder temp;
    write_file(temp / "f.ps", "12345");
    write_file(temp / ".dot", "12345");
    const std::wstring path = wide(temp / "f.ps");
    // Clearing a mark that is not there serves as a probe: a result other than 0 means that marks
    // cannot be stored here, and the test is skipped instead of failing.
    if (platform::set_hidden_mark(path, false) != 0)
        GTEST_SKIP() << "the file system keeps no extended attributes";
    EXPECT_FALSE(platform::is_hidden(path));
    EXPECT_TRUE(set_hidden(path));
    EXPECT_TRUE(platform::is_hidden(path));
    EXPECT_TRUE(clear_hidden(path));
    EXPECT_FALSE(platform::is_hidden(path));
    EXPECT_TRUE(platform::is_hidden(wide(temp / ".dot")));
    // A name with a leading dot is hidden by the name itself, so there is no mark whose removal
    // would help.
    EXPECT_FALSE(clear_hidden(wide(temp / ".dot"))) << "only a rename could show it";
    EXPECT_FALSE(set_hidden(wide(temp / "none")));
}

TEST(FileUtilities, TouchSetsTheTimesToNow) {
    const TempFolder temp;
    write_file(temp / "f.ps", "12345");
    // The file is made two days old, and the check asks for 47 hours more than that. This leaves
    // an hour of tolerance between the clock and the file system's time stamps.
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(48);
    fs::last_write_time(temp / "f.ps", old);
    EXPECT_TRUE(touch_file(wide(temp / "f.ps")));
    EXPECT_GT(fs::last_write_time(temp / "f.ps"), old + std::chrono::hours(47));
    EXPECT_FALSE(touch_file(wide(temp / "none")));
}

TEST(FileUtilities, OwnerAndDiskSpace) {
    const TempFolder temp;
    write_file(temp / "f.ps", "12345");
    // New files belong to the effective user, so that is the account to compare with. getpwuid
    // returns null for a user without an entry, hence the assertion.
    const passwd* me = getpwuid(geteuid());
    ASSERT_NE(me, nullptr);
    EXPECT_EQ(get_file_owner(wide(temp / "f.ps")), platform::from_utf8(me->pw_name));
    EXPECT_EQ(get_file_owner(wide(temp / "none")), L"");

    EXPECT_GT(free_disk_space(wide(temp.path())), 0u);
    // The shift by 20 divides by 1048576 and drops the remainder, so the figure is in whole
    // mebibytes.
    EXPECT_EQ(free_disk_space_mb(wide(temp.path())), free_disk_space(wide(temp.path())) >> 20);
    EXPECT_EQ(free_disk_space_mb(wide(temp / "none" / "x")), 0u);
}

TEST(FileUtilities, ShortcutsAreSymbolicLinks) {
    const TempFolder temp;
    fs::create_directory(temp / "jobs");
    write_file(temp / "jobs" / "target.ps", "12345");
    fs::create_symlink(temp / "jobs" / "target.ps", temp / "absolute.lnk");
    // A relative target counts from the folder that holds the link, not from the current folder of
    // the process.
    fs::create_symlink("jobs/target.ps", temp / "relative.lnk");
    fs::create_symlink("none.ps", temp / "dangling.lnk");
    const struct {
        const char* name;
        std::wstring path;
        bool resolves;
        std::wstring target;
    } cases[] = {
        {"absolute", wide(temp / "absolute.lnk"), true, wide(temp / "jobs" / "target.ps")},
        {"relative", wide(temp / "relative.lnk"), true, wide(temp / "jobs" / "target.ps")},
        {"dangling", wide(temp / "dangling.lnk"), false, L""},
        {"plain_file", wide(temp / "jobs" / "target.ps"), false, L""},
        {"missing", wide(temp / "none.lnk"), false, L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::wstring path = c.path;
        EXPECT_EQ(resolve_shortcut(path), c.resolves);
        // The argument is both input and output: it is replaced by the target on success and keeps
        // the link's own path on failure.
        EXPECT_EQ(path, c.resolves ? c.target : c.path);
    }
}

} // namespace
