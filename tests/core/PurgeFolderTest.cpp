/*
 * Runs purge_folder on a real temporary folder and checks which files are left. Each test makes
 * files of a chosen age and size, purges with one set of limits and then asks for the files by
 * name. Ages count back from a constant now, not from the clock, so the results don't depend on
 * when the tests run. The limits stand in the order minimum days, maximum days, megabytes for the
 * folder, and whether to skip the pass that frees space.
 */
#include "core/PurgeFolder.h"

#include "foundation/FolderInventory.h"
#include "support/TempFolder.h"
#include "support/WidePath.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

constexpr std::time_t now = 1'800'000'000;
constexpr std::time_t day = 86400;
constexpr uintmax_t mb = 1024 * 1024;

class PurgeFolderTest : public ::testing::Test {
protected:
    // A sparse file of size bytes last written age seconds before now.
    fs::path make(const std::string& name, std::time_t age, uintmax_t size = 1) {
        const fs::path path = folder_ / name;
        std::ofstream(path).put('x');
        fs::resize_file(path, size);
        // Writing and resizing both set the write time to the present, so the chosen time has to
        // go on last.
        const timespec times[2] = {{now - age, 0}, {now - age, 0}};
        // EXPECT rather than ASSERT, since ASSERT can't be used in a function that returns a
        // value.
        EXPECT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
        return path;
    }
    void purge(const PurgeLimits& limits, const FilesInUse& in_use = FilesInUse()) {
        purge_folder(wide(folder_.path()) + L"/", in_use, now, limits);
    }
    bool exists(const std::string& name) const { return fs::exists(folder_ / name); }
    static std::wstring wide(const fs::path& path) { return test_support::wide(path); }

    test_support::TempFolder folder_;
};

TEST_F(PurgeFolderTest, AgeRulesSpareYoungFilesAndFilesInUse) {
    make("fresh", 200);       // inside the grace period
    make("old", 20 * day);    // past the maximum age
    make("in_use", 20 * day); // past it, but a queued job's
    make("young", 2 * day);   // a candidate, folder below its limit
    // The folder part is spelled just as purge passes it; the name alone differs in case.
    const FilesInUse in_use({wide(folder_.path()) + L"/IN_USE"});

    purge({0, 14, 2000, false}, in_use);

    EXPECT_TRUE(exists("fresh"));
    EXPECT_FALSE(exists("old"));
    EXPECT_TRUE(exists("in_use")) << "matched without regard to case";
    EXPECT_TRUE(exists("young"));
}

// With a maximum of 0 the grace period is the one thing that spares a file: 299 seconds is still
// inside it, 301 is past it.
TEST_F(PurgeFolderTest, ZeroMaximumDaysTakesEveryFilePastTheGrace) {
    make("fresh", 299);
    make("past_grace", 301);
    purge({0, 0, 2000, false});
    EXPECT_TRUE(exists("fresh"));
    EXPECT_FALSE(exists("past_grace"));
}

TEST_F(PurgeFolderTest, MinimumAgeKeepsFilesWithoutSpaceLimit) {
    // The temporary and interpreter-log folders: a minimum age and no maximum.
    make("half_day", day / 2);
    make("two_days", 2 * day);
    // half_day is twelve hours old, far past the grace, so the minimum of one day is what keeps
    // it.
    purge({1, 0, 0, true});
    EXPECT_TRUE(exists("half_day"));
    EXPECT_FALSE(exists("two_days"));
}

TEST_F(PurgeFolderTest, SpacePassTakesOldestCandidatesUntilBelowTheLimit) {
    make("filler", 200, 1600 * mb); // 2500 MB in all; too young to go
    make("c_newest", 1 * day, 300 * mb);
    make("a_oldest", 3 * day, 300 * mb);
    make("b_middle", 2 * day, 300 * mb);

    // 2500 MB less a_oldest is 2200, still above 2000; less b_middle it is 1900, so the pass stops
    // before c_newest.
    purge({0, 14, 2000, false});

    EXPECT_FALSE(exists("a_oldest"));
    EXPECT_FALSE(exists("b_middle"));
    EXPECT_TRUE(exists("c_newest"));
    EXPECT_TRUE(exists("filler"));
}

TEST_F(PurgeFolderTest, SkippedSpacePassLeavesCandidates) {
    make("big", 2 * day, 100 * mb);
    // 100 MB is far over the limit of 1 MB, and two days is under the maximum of 14, so the last
    // flag alone decides.
    purge({0, 14, 1, true});
    EXPECT_TRUE(exists("big"));
}

TEST_F(PurgeFolderTest, FileThatCannotBeDeletedStaysCounted) {
    make("filler", 200, 1600 * mb);
    const fs::path locked = make("a_oldest", 3 * day, 300 * mb);
    fs::permissions(locked, fs::perms::owner_read);
    make("b_middle", 2 * day, 300 * mb);
    make("c_newest", 1 * day, 300 * mb);

    // a_oldest is tried first but stays, so the total is still 2500; b_middle brings it to 2200
    // and c_newest to 1900. Had the failed file been subtracted, c_newest would have survived.
    purge({0, 14, 2000, false});

    EXPECT_TRUE(exists("a_oldest"));
    EXPECT_FALSE(exists("b_middle"));
    EXPECT_FALSE(exists("c_newest")) << "the undeleted file still counts towards the limit";
    fs::permissions(locked, fs::perms::owner_all);
}

TEST_F(PurgeFolderTest, EqualTimesGoInListingOrder) {
    make("filler", 200, 1500 * mb);
    make("one", 2 * day, 300 * mb);
    make("two", 2 * day, 300 * mb);

    int32_t count = 0;
    double total = 0;
    // The order of a listing need not be the order of creation, so the test looks it up instead of
    // assuming it.
    const auto listing = collect_folder_files(wide(folder_.path()) + L"/", count, total);
    ASSERT_EQ(count, 3);
    std::wstring first_listed;
    for (int32_t i = 0; i < count && first_listed.empty(); ++i)
        if (listing[i].name != L"filler")
            first_listed = listing[i].name;

    // 1500 + 300 + 300 is 2100 MB; removing either small file leaves 1800, so just one of them
    // goes.
    purge({0, 14, 2000, false});

    const std::string first = first_listed == L"one" ? "one" : "two";
    const std::string second = first == "one" ? "two" : "one";
    EXPECT_FALSE(exists(first));
    EXPECT_TRUE(exists(second));
}

} // namespace
