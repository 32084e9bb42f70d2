// Saves that are never seen half-written: what the target holds after each
// way a save can end, and the rules of the temporary file.

#include "platform/AtomicSave.h"
#include "platform/FileOps.h"
#include "platform/Win32Error.h"
#include "support/FileContents.h"
#include "support/FileSizeLimit.h"
#include "support/TempFolder.h"
#include "support/WidePath.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using test_support::read_file;
using test_support::write_file;

class AtomicSaveTest : public ::testing::Test {
protected:
    // Each test begins with a target holding "old", so an untouched target can be told from a
    // replaced one.
    void SetUp() override { write_file(target_, "old"); }

    std::string target() const { return target_.string(); }
    // Looks at the default temporary name. symlink_status does not follow a link, so a link left
    // there counts even if what it points to is gone.
    bool temporary_left() const {
        return fs::exists(fs::symlink_status(target_.string() + ".tmp"));
    }

    test_support::TempFolder folder_;
    // Must stay below folder_: members are initialized in declaration order, and this path is
    // built from the folder.
    const fs::path target_ = folder_ / "list.dat";
};

TEST_F(AtomicSaveTest, HowASaveEndsDecidesWhatTheTargetHolds) {
    const struct {
        const char* name;
        bool replace;
        bool target_exists;
        bool disk_full;
        bool discarded;
        // The result of the last step that ran: the write's error if it failed, otherwise the
        // commit's result, or the write's 0 when the save is discarded.
        int answer;
        const char* target_after; // null: no target
    } cases[] = {
        {"committed over the old file", true, true, false, false, 0, "new bytes"},
        {"committed where no file was", true, false, false, false, 0, "new bytes"},
        {"no-replace where no file was", false, false, false, false, 0, "new bytes"},
        {"no-replace over an existing file", false, true, false, false, EEXIST, "old"},
        {"the disk fills during the writes", true, true, true, false, EFBIG, "old"},
        {"discarded", true, true, false, true, 0, "old"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one target and the previous row may have changed or removed it, so each
        // sets up its own starting state.
        if (c.target_exists)
            write_file(target_, "old");
        else
            fs::remove(target_);
        platform::SaveRules rules;
        rules.replace = c.replace;
        platform::AtomicSave save;
        // Opening succeeds in every row, even without replace over an existing file; that row gets
        // its EEXIST only from the commit.
        ASSERT_EQ(save.open(target(), rules), 0);
        int answer = 0;
        {
            // With a limit of 4 bytes the 9-byte write cannot finish and gives EFBIG. The limit is
            // lifted at the end of this block, before the commit, so the commit's failure comes
            // from the save remembering the failed write and not from the limit.
            const test_support::FileSizeLimit limit(c.disk_full ? 4 : RLIM_INFINITY);
            answer = save.write("new bytes", 9);
        }
        if (c.discarded)
            save.discard();
        else if (answer == 0)
            answer = save.commit();
        else
            EXPECT_EQ(save.commit(), answer) << "a failed write fails the commit too";
        EXPECT_EQ(answer, c.answer);
        if (c.target_after != nullptr)
            EXPECT_EQ(read_file(target_), c.target_after);
        else
            EXPECT_FALSE(fs::exists(target_));
        EXPECT_FALSE(temporary_left());
    }
}

TEST_F(AtomicSaveTest, PositionedWritesReadBackAndAppendsGoOnFromTheFurthest) {
    platform::AtomicSave save;
    ASSERT_EQ(save.open(target()), 0);
    // Eight bytes go in, then "head" overwrites bytes 0 to 3. The next append lands at offset 8,
    // the furthest byte written, and not at 4 where the positioned write ended, which gives
    // "headtail!".
    ASSERT_EQ(save.write("....tail", 8), 0);
    ASSERT_EQ(save.write_at(0, "head", 4), 0);
    ASSERT_EQ(save.write("!", 1), 0);
    // Exactly the nine bytes expected, with no room for a terminator, so the string below is built
    // from the count read.
    char back[9] = {};
    size_t done = 0;
    ASSERT_EQ(save.read_at(0, back, sizeof back, done), 0);
    EXPECT_EQ(std::string(back, done), "headtail!");
    EXPECT_EQ(read_file(target_), "old") << "nothing reaches the target before the commit";
    ASSERT_EQ(save.commit(), 0);
    EXPECT_EQ(read_file(target_), "headtail!");
}

// A stale temporary file, or a link planted in its place, is removed: the save
// writes a file of its own with its own mode, and nothing through the link.
TEST_F(AtomicSaveTest, TheTemporaryFileIsAlwaysMadeAfresh) {
    const fs::path elsewhere = folder_ / "elsewhere";
    write_file(elsewhere, "keep");
    // The link sits at the default temporary name, the target's path with ".tmp" added. Had the
    // save opened it as it was, "secret" would have ended up in the other file.
    fs::create_symlink(elsewhere, target_.string() + ".tmp");
    platform::SaveRules rules;
    rules.mode = 0600;
    rules.exact_mode = true;
    ASSERT_EQ(platform::save_file(target(), "secret", 6, rules), 0);
    EXPECT_EQ(read_file(elsewhere), "keep");
    EXPECT_EQ(read_file(target_), "secret");
    struct stat st {};
    ASSERT_EQ(::stat(target().c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also carries, leaving the permissions to
    // compare.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(AtomicSaveTest, ATemporaryNameOfTheCallersOwnIsUsedAndRemoved) {
    platform::SaveRules rules;
    // Differs from the default "list.dat.tmp", so finding it after the open shows that the
    // caller's name was taken.
    rules.temporary = (folder_ / "list.dat.1a2b.tmp").string();
    platform::AtomicSave save;
    ASSERT_EQ(save.open(target(), rules), 0);
    EXPECT_TRUE(fs::exists(rules.temporary));
    ASSERT_EQ(save.write("x", 1), 0);
    ASSERT_EQ(save.commit(), 0);
    EXPECT_FALSE(fs::exists(rules.temporary));
    EXPECT_EQ(read_file(target_), "x");
}

TEST_F(AtomicSaveTest, ACopyAppearsWholeAndReplacesOnlyWhenAsked) {
    write_file(folder_ / "source", "source bytes");
    const std::wstring source = test_support::wide(folder_ / "source");
    const std::wstring copy = test_support::wide(target_);
    // The refused copy must leave the old bytes in place; the same call with replace set then
    // succeeds.
    EXPECT_EQ(platform::copy_file(source, copy, false), platform::ERROR_ALREADY_EXISTS);
    EXPECT_EQ(read_file(target_), "old");
    EXPECT_EQ(platform::copy_file(source, copy, true), platform::ERROR_SUCCESS);
    EXPECT_EQ(read_file(target_), "source bytes");
    EXPECT_FALSE(temporary_left());
}

// A file written through a descriptor of its writer's own (a TIFF library)
// goes to the first free name of several, never over one that is taken; with
// none free, nothing is moved and the temporary file goes.
TEST_F(AtomicSaveTest, AFileWrittenThroughItsDescriptorTakesTheFirstFreeName) {
    write_file(folder_ / "page (2).tif", "taken");
    // Copy 1 is the target itself, which SetUp has written, and copy 2 is taken above, so "page
    // (3).tif" is the first free name.
    const auto name_of = [&](int copy) {
        return (folder_ / (copy == 1 ? "list.dat" : "page (" + std::to_string(copy) + ").tif"))
            .string();
    };
    platform::AtomicSave save;
    ASSERT_EQ(save.open(target()), 0);
    // The duplicate refers to the same open file, so bytes written through it land in the
    // temporary file, and closing it leaves the save's own descriptor open for the commit.
    const int writer = ::dup(save.descriptor());
    ASSERT_GE(writer, 0);
    ASSERT_EQ(::write(writer, "page", 4), 4);
    ::close(writer);
    std::string taken;
    // The 3 is the last copy number tried: here it is reached and found free, while in the second
    // round below it is taken as well and the search ends with EEXIST.
    EXPECT_EQ(save.commit_to_free_name(name_of, 3, taken), 0);
    EXPECT_EQ(taken, name_of(3));
    EXPECT_EQ(read_file(name_of(3)), "page");
    EXPECT_EQ(read_file(target_), "old");
    EXPECT_EQ(read_file(name_of(2)), "taken");
    EXPECT_FALSE(temporary_left());

    // The same object can be opened again once a commit has finished.
    ASSERT_EQ(save.open(target()), 0);
    ASSERT_EQ(save.write("again", 5), 0);
    // Cleared so that the check after the failed commit shows that no name was reported, rather
    // than finding the one from the first round.
    taken.clear();
    EXPECT_EQ(save.commit_to_free_name(name_of, 3, taken), EEXIST);
    EXPECT_EQ(taken, "");
    EXPECT_FALSE(temporary_left());
    EXPECT_EQ(read_file(name_of(3)), "page");
}

} // namespace
