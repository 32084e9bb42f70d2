// The kernel side of the file layer: path handover, error codes, moves across
// file systems, holds against other processes, lookups without case.

#include "platform/CaseLookup.h"
#include "platform/FileHold.h"
#include "platform/FileOps.h"
#include "platform/KernelPath.h"
#include "platform/NativeFile.h"
#include "platform/Unicode.h"
#include "platform/Win32Error.h"
#include "support/FileContents.h"
#include "support/TempFolder.h"
#include "support/WidePath.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using test_support::read_file;
using test_support::TempFolder;
using test_support::wide;
using test_support::write_file;

// ERROR_INVALID_NAME has to come before the kernel sees the path, because a system call reads a
// path only up to its first zero. Removal is the costly case: a cut path would delete "a", so the
// test ends by looking for that file.
TEST(KernelPath, APathWithAZeroIsRefused) {
    const TempFolder temp;
    write_file(temp / "a", "x");
    // Cut at the zero the path would name the existing file "a".
    const std::wstring cut = wide(temp / "a") + std::wstring(1, L'\0') + L"b";
    EXPECT_FALSE(platform::kernel_path(cut));
    platform::NativeFile file;
    EXPECT_EQ(file.open(cut, platform::Creation::open_existing, {true, false}, {}),
              platform::ERROR_INVALID_NAME);
    EXPECT_EQ(platform::remove_file(cut), platform::ERROR_INVALID_NAME);
    EXPECT_TRUE(fs::exists(temp / "a"));
}

TEST(KernelPath, MissingFileAndMissingFolderAreTold) {
    const TempFolder temp;
    write_file(temp / "file", "x");
    // ENOENT alone does not say which part of the path is missing, so path_error is given the path
    // too. For "none" the folder exists and only the file is missing; for "none/x" the folder
    // itself is missing, which is the other code.
    EXPECT_EQ(platform::path_error(ENOENT, wide(temp / "none")), platform::ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(platform::path_error(ENOENT, wide(temp / "none" / "x")),
              platform::ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(platform::path_error(ENOTDIR, wide(temp / "file" / "x")),
              platform::ERROR_PATH_NOT_FOUND);
    // A bare name has no folder part that could be missing, so the file is what was not found.
    EXPECT_EQ(platform::path_error(ENOENT, L"relative"), platform::ERROR_FILE_NOT_FOUND);
}

// A plain open of a pipe for reading blocks in the kernel until some process opens it for writing,
// so an open that waited would hang this test rather than fail it.
TEST(NativeFile, APipeWithoutAWriterDoesNotHoldTheOpen) {
    const TempFolder temp;
    ASSERT_EQ(mkfifo((temp / "pipe").c_str(), 0666), 0);
    platform::NativeFile file;
    ASSERT_EQ(file.open(wide(temp / "pipe"), platform::Creation::open_existing, {true, false},
                        {true, true, false}),
              platform::ERROR_SUCCESS);
    char byte = 0;
    // Starts at 1 so that the 0 expected below must have been stored by read.
    size_t done = 1;
    EXPECT_EQ(file.read(&byte, 1, done), platform::ERROR_SUCCESS);
    EXPECT_EQ(done, 0u) << "no writer: the end at once";
}

// A rename cannot cross file systems (the kernel answers EXDEV), so the move has to copy the
// contents and then remove the source; the test checks both halves.
TEST(FileOps, MoveAcrossFileSystemsCopiesAndRemoves) {
    const TempFolder temp;
    struct stat here {
    }, there{};
    // Different st_dev numbers prove that the two folders lie on different file systems; on one
    // file system a plain rename would do and the copy would go untested.
    if (stat(temp.path().c_str(), &here) != 0 || stat("/dev/shm", &there) != 0 ||
        here.st_dev == there.st_dev)
        GTEST_SKIP() << "no second file system at hand";
    write_file(temp / "job.ps", "contents");
    // The temporary folder's own name is reused for the target: a folder "/tmp/abc" gives
    // "/dev/shm/abc.ps".
    const fs::path target = fs::path("/dev/shm") / temp.path().filename().concat(".ps");
    ASSERT_EQ(platform::move_file(wide(temp / "job.ps"), wide(target)), platform::ERROR_SUCCESS);
    const std::string moved = read_file(target);
    // The target lies outside the temporary folder, so it is removed by hand once its contents are
    // read.
    fs::remove(target);
    EXPECT_EQ(moved, "contents");
    EXPECT_FALSE(fs::exists(temp / "job.ps"));
}

TEST(FileHold, AnotherProcessSeesTheHold) {
    const TempFolder temp;
    write_file(temp / "server", "x");
    const std::wstring path = wide(temp / "server");
    EXPECT_FALSE(platform::is_file_held(path));

    // Two pipes put the processes in step: over "ready" the child tells that it has tried to take
    // the hold, and over "done" the parent lets it go.
    int ready[2], done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        platform::FileHold hold;
        const char ok = hold.take(path, false) == 0 ? 'y' : 'n';
        (void)!write(ready[1], &ok, 1);
        // Blocks until the parent has finished its checks, so the hold lasts that long.
        char wait_for;
        (void)!read(done[0], &wait_for, 1);
        // _exit runs no destructors, so neither the hold nor the child's copy of the temporary
        // folder is cleaned up here; the hold goes only because the process ends.
        _exit(0);
    }
    char ok = 0;
    // Blocks until the child has answered; without this the checks below could run before the hold
    // is taken.
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    EXPECT_EQ(ok, 'y');
    EXPECT_TRUE(platform::is_file_held(path));
    platform::FileHold shared;
    EXPECT_EQ(shared.take(path, false), platform::ERROR_SUCCESS) << "shared holds go together";
    platform::FileHold exclusive;
    EXPECT_EQ(exclusive.take(path, true), platform::ERROR_SHARING_VIOLATION);

    ASSERT_EQ(write(done[1], "x", 1), 1);
    int status = 0;
    // Once waitpid returns the child is gone, and its hold with it. The shared hold taken above
    // must be released as well before an exclusive one can be had.
    waitpid(child, &status, 0);
    shared.release();
    EXPECT_FALSE(platform::is_file_held(path)) << "the hold ends with the process";
    EXPECT_EQ(exclusive.take(path, true), platform::ERROR_SUCCESS);
    for (int fd : {ready[0], ready[1], done[0], done[1]})
        close(fd);
}

TEST(CaseLookup, FindsTheSpellingOnDisk) {
    const TempFolder temp;
    write_file(temp / "Strings.english", "x");
    // Two names that differ only in case: both match without case, so the result shows that the
    // spelling asked for is preferred.
    write_file(temp / "exact", "x");
    write_file(temp / "EXACT", "x");
    const std::wstring folder = wide(temp.path());
    EXPECT_EQ(platform::find_name_no_case(folder, L"STRINGS.ENGLISH"), L"Strings.english");
    EXPECT_EQ(platform::find_name_no_case(folder, L"EXACT"), L"EXACT") << "as given wins";
    EXPECT_EQ(platform::find_name_no_case(folder, L"none"), std::nullopt);
    EXPECT_EQ(platform::find_name_no_case(wide(temp / "nofolder"), L"x"), std::nullopt);
    // The folder is passed on as it is and only the part below it is looked up on disk; the slash
    // at the end is kept.
    EXPECT_EQ(platform::resolve_case_below(folder, L"strings.ENGLISH/"),
              folder + L"/Strings.english/");
}

} // namespace
