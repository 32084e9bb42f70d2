/*
 * Exercises the two ways of opening a disk file, FolderSpec::open_file and SysFile::open, on real
 * files in temporary folders. One table of create options runs through both openers, so the two
 * must agree on which options create, keep, empty or refuse a file. The other tests follow reads,
 * writes and positions through an open file, the logic errors SysFile throws when a call does not
 * fit its state, and what becomes of the file it holds when a further open fails or succeeds.
 */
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
#include <sstream>

namespace {

namespace fs = std::filesystem;
using test_support::read_file;
using test_support::TempFolder;
using test_support::wide;
using test_support::write_file;

// Both ways of opening a file take the same create options.
using Opener = std::function<void(const TempFolder&, int create)>;

// Neither the FileRef that open_file returns nor the local SysFile outlives its lambda, so the
// test inspects the file on disk once the opener is done with it.
const struct {
    const char* name;
    Opener open;
} openers[] = {
    {"folder_spec",
     [](const TempFolder& t, int create) {
         FolderSpec folder;
         folder.set_string(wide(t.path()));
         folder.open_file(L"f.ps", create, 0, false, false, false);
     }},
    {"sys_file",
     [](const TempFolder& t, int create) {
         SysFile file;
         file.open(wide(t / "f.ps"), create, true, true, false, false);
     }},
};

// As the table has it, 0 and 1 create a missing file, and 1 also empties an existing one. 2 opens
// only what exists and keeps its contents, 3 keeps or creates, and 4 empties what exists but
// creates nothing. 5 and -1 are illegal and must leave the folder as it was.
TEST(DiskFile, CreateOptions) {
    const struct {
        int create;
        bool existed;
        bool opens;
        const char* left; // the file's contents afterwards; null when it is missing
    } cases[] = {
        {0, false, true, ""},       {1, false, true, ""},       {1, true, true, ""},
        {2, true, true, "old"},     {2, false, false, nullptr}, {3, false, true, ""},
        {3, true, true, "old"},     {4, true, true, ""},        {4, false, false, nullptr},
        {5, false, false, nullptr}, {5, true, false, "old"},    {-1, true, false, "old"},
    };
    for (const auto& opener : openers)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(opener.name) + " option " + std::to_string(c.create) +
                         (c.existed ? " existing" : " missing"));
            // A new folder for each combination, or a file created by one case would count as
            // existing in the next.
            const TempFolder temp;
            if (c.existed)
                write_file(temp / "f.ps", "old");
            bool opened = true;
            try {
                opener.open(temp, c.create);
            } catch (const osl_logic_error& e) {
                // Only an illegal option is a logic error. A legal option that the file system
                // refuses, such as 2 on a missing file, arrives as osl_sys_error and carries no
                // fixed text here.
                EXPECT_EQ(e.what(), L"illegal create options");
                opened = false;
            } catch (const osl_sys_error&) {
                opened = false;
            }
            EXPECT_EQ(opened, c.opens);
            // This also runs after a refused open: option 5 on a missing file must not leave an
            // empty one behind.
            EXPECT_EQ(fs::exists(temp / "f.ps"), c.left != nullptr);
            if (c.left) {
                EXPECT_EQ(read_file(temp / "f.ps"), c.left);
            }
        }
}

// The steps build on each other, since each read or write starts where the one before it left the
// position.
TEST(DiskFile, ReadWriteAndPositions) {
    const TempFolder temp;
    FolderSpec folder;
    ASSERT_TRUE(folder.set_string(wide(temp.path())));
    const auto file = folder.open_file(L"f.ps", 0, 0, false, false, false);
    EXPECT_TRUE(file->write("hello world", 11));
    EXPECT_EQ(file->getpos(), 11u);
    EXPECT_EQ(file->setpos(6), 6u);
    char buffer[16] = {};
    // The file has 11 bytes and the position is 6, so 5 bytes remain although 16 are asked for.
    EXPECT_EQ(file->read(buffer, sizeof buffer), 5u) << "fewer at the end";
    EXPECT_EQ(std::string(buffer, 5), "world");
    EXPECT_EQ(file->read(buffer, sizeof buffer), 0u) << "the end is no error";

    // Beyond 4 GiB only the 64-bit calls can tell the position.
    const uint64_t far = (5ull << 30) + 7;
    // The low half goes first and the high half second: 5 GiB + 7 is 0x140000007, so the call gets
    // 0x40000007 and 1, and returns the low half.
    EXPECT_EQ(file->setpos8(static_cast<uint32_t>(far), static_cast<uint32_t>(far >> 32)),
              static_cast<uint32_t>(far));
    EXPECT_TRUE(file->write("!", 1));
    // The write lands far past the 11 bytes written so far and moves the position on by its single
    // byte.
    EXPECT_EQ(file->getpos8(), far + 1);
    // The position no longer fits the 32-bit result, so getpos has to throw rather than return the
    // low half, which would look like a valid position.
    test_support::expect_error<osl_sys_error>([&] { file->getpos(); },
                                              [](const osl_sys_error& e) {
                                                  EXPECT_EQ(e.code(),
                                                            platform::ERROR_INVALID_PARAMETER);
                                                  EXPECT_TRUE(e.what().ends_with(L"(FS-23)"));
                                              });

    EXPECT_TRUE(file->is_open());
    file->close();
    EXPECT_FALSE(file->is_open());
}

// Each case brings a new SysFile into some state and then makes one call that this state forbids.
// setpos8 and getpos8 are refused even on a file opened for reading and writing.
TEST(SysFile, MisuseIsALogicError) {
    const TempFolder temp;
    write_file(temp / "f.ps", "data");
    const std::wstring path = wide(temp / "f.ps");
    char buffer[4] = {};
    const struct {
        const char* name;
        std::function<void(SysFile&)> prepare;
        std::function<void(SysFile&)> call;
        const wchar_t* text;
    } cases[] = {
        {"setpos_unopened", [](SysFile&) {}, [](SysFile& f) { f.setpos(0); },
         L"Attempt to set the position of an unopened file."},
        {"getpos_unopened", [](SysFile&) {}, [](SysFile& f) { f.getpos(); },
         L"Attempt to get the position of an unopened file."},
        {"read_unopened", [](SysFile&) {}, [&](SysFile& f) { f.read(buffer, 4); },
         L"Attempt to read from an unopened file."},
        {"write_unopened", [](SysFile&) {}, [&](SysFile& f) { f.write(buffer, 4); },
         L"Attempt to write to an unopened file."},
        {"read_write_only", [&](SysFile& f) { f.open(path, 2, false, true, true, true); },
         [&](SysFile& f) { f.read(buffer, 4); }, L"file not opened for read access"},
        {"write_read_only", [&](SysFile& f) { f.open(path, 2, true, false, true, true); },
         [&](SysFile& f) { f.write(buffer, 4); }, L"file not opened for write access"},
        {"setpos8_unopened", [](SysFile&) {}, [](SysFile& f) { f.setpos8(0, 0); },
         L"SysFile::setpos8 is not implemented"},
        {"setpos8_open", [&](SysFile& f) { f.open(path, 2, true, true, true, true); },
         [](SysFile& f) { f.setpos8(0, 0); }, L"SysFile::setpos8 is not implemented"},
        {"getpos8_open", [&](SysFile& f) { f.open(path, 2, true, true, true, true); },
         [](SysFile& f) { f.getpos8(); }, L"SysFile::getpos8 is not implemented"},
        {"read_after_close",
         [&](SysFile& f) {
             f.open(path, 2, true, true, true, true);
             // After close the object must answer just as one that was never opened.
             f.close();
         },
         [&](SysFile& f) { f.read(buffer, 4); }, L"Attempt to read from an unopened file."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SysFile file;
        // This stays outside expect_error, so a failure while preparing cannot pass for the
        // expected one.
        c.prepare(file);
        EXPECT_EQ(test_support::expect_error<osl_logic_error>([&] { c.call(file); }), c.text);
    }
}

TEST(SysFile, ReadsWritesAndReopens) {
    const TempFolder temp;
    const std::wstring first = wide(temp / "first.ps");
    SysFile file;
    file.open(first, 0, true, true, false, false);
    EXPECT_TRUE(file.write("abcdef", 6));
    EXPECT_EQ(file.setpos(2), 2u);
    char buffer[8] = {};
    // From position 2 of 6 bytes only 4 are left, which also puts the position at 6 for the getpos
    // below.
    EXPECT_EQ(file.read(buffer, 8), 4u);
    EXPECT_EQ(std::string(buffer, 4), "cdef");
    EXPECT_EQ(file.getpos(), 6u);

    // A failed open keeps the file that is open.
    EXPECT_THROW(file.open(wide(temp / "none.ps"), 2, true, false, true, true), osl_sys_error);
    EXPECT_TRUE(file.is_open());
    // Going back to the start and reading shows that first.ps is still usable, not merely flagged
    // as open.
    EXPECT_EQ(file.setpos(0), 0u);
    EXPECT_EQ(file.read(buffer, 2), 2u);

    // Opening another file lets go of the first one.
    write_file(temp / "second.ps", "2");
    file.open(wide(temp / "second.ps"), 2, true, false, true, true);
    FolderSpec folder;
    ASSERT_TRUE(folder.set_string(wide(temp.path())));
    // The delete is the evidence that first.ps is no longer held, and the read after it returns
    // the single byte of second.ps.
    EXPECT_NO_THROW(folder.delete_file(L"first.ps"));
    EXPECT_EQ(file.read(buffer, 8), 1u);

    file.close();
    EXPECT_FALSE(file.is_open());
    // A closed object can be opened again, here with other access than before: writing without
    // reading.
    file.open(wide(temp / "second.ps"), 2, false, true, true, true);
    EXPECT_TRUE(file.write("x", 1));
}

} // namespace
