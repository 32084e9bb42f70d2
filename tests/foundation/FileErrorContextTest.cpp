// Every failing file operation names its call site: the context code and the
// Win32 code of each, from a set-up that really makes the call fail (also when
// the tests run as root, so no permission tricks).

#include "foundation/FolderPaths.h"
#include "foundation/FolderSpec.h"
#include "foundation/SysFile.h"
#include "foundation/osl_exception.h"
#include "platform/Unicode.h"
#include "platform/Win32Error.h"
#include "support/ExpectError.h"
#include "support/FileContents.h"
#include "support/TempFolder.h"
#include "support/WidePath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using test_support::TempFolder;
using test_support::wide;
using test_support::write_file;

// EXPECT_TRUE is used because ASSERT_TRUE returns without a value and so does not compile in a
// function that returns one. A refused path is therefore reported, and the test goes on with the
// folder as it is.
FolderSpec folder_of(const fs::path& path) {
    FolderSpec folder;
    EXPECT_TRUE(folder.set_string(wide(path))) << path;
    return folder;
}

// A FIFO opens for reading and writing at once but cannot be positioned.
std::unique_ptr<FileRef> open_fifo(const TempFolder& temp) {
    EXPECT_EQ(mkfifo((temp / "pipe").c_str(), 0666), 0);
    return folder_of(temp.path()).open_file(L"pipe", 2, 0, false, true, true);
}

// Create option 2 opens only existing files, so a missing path fails inside open, and the SysFile
// is released by its unique_ptr as the exception passes.
std::unique_ptr<SysFile> sys_file_on(const std::wstring& path, bool readable, bool writable) {
    auto file = std::make_unique<SysFile>();
    file->open(path, 2, readable, writable, true, true);
    return file;
}

// Changes the current folder back when a test moved it.
struct CurrentFolderGuard {
    // The folder is read when the guard is constructed, so the guard must come before the call
    // that may move it. The destructor also runs when that call throws, which is the expected
    // outcome.
    fs::path saved = fs::current_path();
    ~CurrentFolderGuard() { fs::current_path(saved); }
};

// The set-up and the failing call share one function, so the context and the code together have to
// prove that the intended call failed and not a step before it.
struct FailingCall {
    const char* name;
    std::function<void(const TempFolder&)> call;
    const wchar_t* context; // null: the message has no context
    uint32_t code;
};

TEST(FileErrorContext, EachFailingCallNamesItsSiteAndTheSystemCode) {
    // The read and write cases share this buffer by reference. Its contents do not matter, as
    // these calls are meant to fail.
    char buffer[16] = {};
    const FailingCall cases[] = {
        {"create_subfolder_over_a_file",
         [](const TempFolder& t) {
             write_file(t / "taken");
             FolderSpec result;
             folder_of(t.path()).create_subfolder(L"taken", result);
         },
         L"FS-1", platform::ERROR_ALREADY_EXISTS},
        {"create_subfolder_of_a_vanished_folder",
         [](const TempFolder& t) {
             fs::create_directory(t / "gone");
             const FolderSpec folder = folder_of(t / "gone");
             // The FolderSpec is made while the folder exists, and the folder is removed
             // afterwards, so the error arises in create_subfolder and not in setting the path.
             fs::remove(t / "gone");
             FolderSpec result;
             folder.create_subfolder(L"sub", result);
         },
         L"FS-1", platform::ERROR_PATH_NOT_FOUND},
        {"delete_a_file_held_open",
         [](const TempFolder& t) {
             write_file(t / "held.ps");
             const FolderSpec folder = folder_of(t.path());
             // The result needs a name: it keeps the file open until the end of the case, while a
             // discarded one would be gone before the delete.
             const auto held = folder.open_file(L"held.ps", 2, 0, true, true, true);
             folder.delete_file(L"held.ps");
         },
         L"FS-3", platform::ERROR_SHARING_VIOLATION},
        {"delete_a_read_only_file",
         [](const TempFolder& t) {
             write_file(t / "locked.ps");
             // Without any write permission bit the file counts as read-only. Root passes the
             // kernel's permission checks, so the refusal must come from looking at the mode.
             fs::permissions(t / "locked.ps", fs::perms::owner_read | fs::perms::group_read);
             folder_of(t.path()).delete_file(L"locked.ps");
         },
         L"FS-3", platform::ERROR_ACCESS_DENIED},
        {"delete_a_folder",
         [](const TempFolder& t) {
             fs::create_directory(t / "sub");
             // Deleting a folder as if it were a file gives the same code as a read-only file, not
             // a separate one.
             folder_of(t.path()).delete_file(L"sub");
         },
         L"FS-3", platform::ERROR_ACCESS_DENIED},
        {"move_a_missing_file",
         [](const TempFolder& t) { folder_of(t.path()).move_file(L"none.ps", L"new.ps"); }, L"FS-4",
         platform::ERROR_FILE_NOT_FOUND},
        {"move_onto_an_existing_file",
         [](const TempFolder& t) {
             write_file(t / "a.ps");
             write_file(t / "b.ps");
             // A move never replaces its target. The code is ERROR_ALREADY_EXISTS here, whereas
             // opening with option 0 over an existing file gives ERROR_FILE_EXISTS.
             folder_of(t.path()).move_file(L"a.ps", L"b.ps");
         },
         L"FS-4", platform::ERROR_ALREADY_EXISTS},
        {"move_a_file_held_open",
         [](const TempFolder& t) {
             write_file(t / "a.ps");
             const FolderSpec folder = folder_of(t.path());
             // As with the delete above, the handle has to live through the move to cause the
             // sharing violation.
             const auto held = folder.open_file(L"a.ps", 2, 0, true, true, true);
             folder.move_file(L"a.ps", L"b.ps");
         },
         L"FS-4", platform::ERROR_SHARING_VIOLATION},
        {"size_of_a_missing_file",
         [](const TempFolder& t) { folder_of(t.path()).get_file_size(L"none.ps"); }, L"FS-5",
         platform::ERROR_FILE_NOT_FOUND},
        {"list_a_folder_that_became_a_file",
         [](const TempFolder& t) {
             fs::create_directory(t / "sub");
             const FolderSpec folder = folder_of(t / "sub");
             // The folder gives way to a file of the same name after the FolderSpec has accepted
             // it, so list finds a path that exists but is no folder.
             fs::remove(t / "sub");
             write_file(t / "sub");
             std::vector<std::wstring> names;
             folder.list(names, 0, nullptr, 0);
         },
         L"FS-7", platform::ERROR_DIRECTORY},
        {"open_new_over_an_existing_file",
         [](const TempFolder& t) {
             write_file(t / "a.ps");
             // Option 0 insists on creating the file, so an existing one makes the open fail.
             folder_of(t.path()).open_file(L"a.ps", 0, 0, false, false, false);
         },
         L"FS-20", platform::ERROR_FILE_EXISTS},
        {"open_a_missing_file",
         [](const TempFolder& t) {
             folder_of(t.path()).open_file(L"none.ps", 2, 0, true, true, false);
         },
         L"FS-20", platform::ERROR_FILE_NOT_FOUND},
        {"open_a_folder",
         [](const TempFolder& t) {
             fs::create_directory(t / "sub");
             folder_of(t.path()).open_file(L"sub", 2, 0, true, true, false);
         },
         L"FS-20", platform::ERROR_ACCESS_DENIED},
        {"open_a_read_only_file_for_writing",
         [](const TempFolder& t) {
             write_file(t / "locked.ps");
             fs::permissions(t / "locked.ps", fs::perms::owner_read);
             // The mode allows reading only and the open asks for writing too. As in the delete
             // case, this has to be refused for root as well.
             folder_of(t.path()).open_file(L"locked.ps", 2, 0, false, true, false);
         },
         L"FS-20", platform::ERROR_ACCESS_DENIED},
        {"file_ref_setpos_before_the_start",
         [](const TempFolder& t) {
             write_file(t / "a.ps");
             // The temporary FileRef lives until the end of the full expression, so setpos still
             // works on an open file.
             folder_of(t.path()).open_file(L"a.ps", 2, 0, true, true, false)->setpos(-1);
         },
         L"FS-21", platform::ERROR_INVALID_PARAMETER},
        {"file_ref_setpos8_before_the_start",
         [](const TempFolder& t) {
             write_file(t / "a.ps");
             // The second argument is the high half of the position. Its top bit is the sign of
             // the 64-bit value, so 0x80000000 with a low half of 0 asks for a negative position.
             folder_of(t.path())
                 .open_file(L"a.ps", 2, 0, true, true, false)
                 ->setpos8(0, 0x80000000u);
         },
         L"FS-22", platform::ERROR_INVALID_PARAMETER},
        {"file_ref_getpos_of_a_pipe", [](const TempFolder& t) { open_fifo(t)->getpos(); }, L"FS-23",
         platform::ERROR_SEEK},
        {"file_ref_getpos8_of_a_pipe", [](const TempFolder& t) { open_fifo(t)->getpos8(); },
         L"FS-24", platform::ERROR_SEEK},
        {"file_ref_read_of_unmapped_memory",
         [&buffer](const TempFolder&) {
             // A new handle on /proc/self/mem starts at address 0, which is normally not mapped.
             // The open works and the read fails with an input/output error, for root too.
             folder_of("/proc/self").open_file(L"mem", 2, 0, true, true, true)->read(buffer, 8);
         },
         L"FS-25", platform::ERROR_IO_DEVICE},
        {"file_ref_write_to_a_full_device",
         [&buffer](const TempFolder&) {
             // On Linux /dev/full accepts the open and answers each write with "no space left", so
             // the disk-full path is reached without filling a disk.
             folder_of("/dev").open_file(L"full", 2, 0, false, true, true)->write(buffer, 8);
         },
         L"FS-26", platform::ERROR_DISK_FULL},
        {"create_folder_below_a_missing_one",
         [](const TempFolder& t) { create_folder(wide(t / "none" / "sub")); }, L"FL-1",
         platform::ERROR_PATH_NOT_FOUND},
        {"create_folder_where_a_file_is",
         [](const TempFolder& t) {
             write_file(t / "taken");
             // The one case without a context: the message is the bare system text. Its code also
             // differs from create_subfolder over a file, which reports ERROR_ALREADY_EXISTS.
             create_folder(wide(t / "taken"));
         },
         nullptr, platform::ERROR_DIRECTORY},
        {"set_current_folder_to_a_missing_one",
         [](const TempFolder& t) {
             // If the call wrongly succeeded, the process would stay in another folder and the
             // later cases would run from there.
             CurrentFolderGuard guard;
             set_current_folder(wide(t / "none"));
         },
         L"FL-3", platform::ERROR_FILE_NOT_FOUND},
        {"set_current_folder_to_a_file",
         [](const TempFolder& t) {
             CurrentFolderGuard guard;
             write_file(t / "taken");
             // The path exists, so the code says that it is no folder. The missing path above
             // gives ERROR_FILE_NOT_FOUND instead.
             set_current_folder(wide(t / "taken"));
         },
         L"FL-3", platform::ERROR_DIRECTORY},
        {"sys_file_open_of_a_missing_file",
         [](const TempFolder& t) { sys_file_on(wide(t / "none.ps"), true, false); }, L"SF-1",
         platform::ERROR_FILE_NOT_FOUND},
        {"sys_file_setpos_before_the_start",
         [](const TempFolder& t) {
             write_file(t / "a.ps");
             sys_file_on(wide(t / "a.ps"), true, false)->setpos(-5);
         },
         L"SF-2", platform::ERROR_INVALID_PARAMETER},
        {"sys_file_getpos_of_a_pipe",
         [](const TempFolder& t) {
             // ASSERT_EQ may be used because this lambda returns nothing. On failure it leaves
             // only the lambda, and the case then fails for want of an exception.
             ASSERT_EQ(mkfifo((t / "pipe").c_str(), 0666), 0);
             // Both kinds of access are needed: opening a FIFO for reading alone would wait for a
             // writer.
             sys_file_on(wide(t / "pipe"), true, true)->getpos();
         },
         L"SF-3", platform::ERROR_SEEK},
        {"sys_file_read_of_unmapped_memory",
         [&buffer](const TempFolder&) {
             // The same trick as for FileRef, but through SysFile, which takes the whole path at
             // once and reports its own context.
             sys_file_on(L"/proc/self/mem", true, false)->read(buffer, 8);
         },
         L"SF-4", platform::ERROR_IO_DEVICE},
        {"sys_file_write_to_a_full_device",
         [&buffer](const TempFolder&) { sys_file_on(L"/dev/full", false, true)->write(buffer, 8); },
         L"SF-5", platform::ERROR_DISK_FULL},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own empty folder, so names such as a.ps and taken can be used again.
        const TempFolder temp;
        test_support::expect_error<osl_sys_error>(
            [&] { c.call(temp); },
            [&](const osl_sys_error& e) {
                EXPECT_EQ(e.code(), c.code);
                // The expected message is composed from the system text of the expected code, so
                // the table need not repeat the texts, and a null context yields the text alone.
                EXPECT_EQ(e.what(), osl_sys_error::compose_message(
                                        platform::system_error_text(c.code), c.context));
            });
    }
}

} // namespace
