// Archive files: when a written record replaces its target and when it must
// not, the flushing of the buffer, and the errors of opening and reading.
#include "foundation/Archive.h"

#include "ArchiveTestSupport.h"
#include "foundation/ArchiveValues.h"
#include "foundation/osl_exception.h"
#include "support/ExpectError.h"
#include "support/FileSizeLimit.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

namespace {

namespace fs = std::filesystem;
using archive_test::file_bytes;
using test_support::hex_bytes;

const std::string old_contents = "the list as it was";

class ArchiveFile : public ::testing::Test {
protected:
    // The texts come first because several tests compare whole error messages. The target is given
    // contents so that a replaced file can be told from one left alone.
    void SetUp() override {
        archive_test::open_english_texts();
        archive_test::write_bytes(target_, old_contents);
    }
    void expect_target_untouched() {
        EXPECT_EQ(file_bytes(target_), old_contents);
        // symlink_status looks at the name itself, so even a link that points nowhere would count
        // as a leftover.
        EXPECT_FALSE(fs::exists(fs::symlink_status(tmp_))) << "the .tmp file is removed";
    }

    // Declared first because the two paths below are built from it, and members are initialised in
    // order of declaration.
    test_support::TempFolder folder_;
    const fs::path target_ = folder_ / "jlist.dat";
    const fs::path tmp_ = folder_ / "jlist.dat.tmp";
};

TEST_F(ArchiveFile, AWrittenRecordReplacesItsTargetOnlyWhenClosed) {
    Archive archive(target_.wstring(), false);
    archive << int32_t(7) << std::wstring(L"job");
    EXPECT_EQ(file_bytes(target_), old_contents);
    EXPECT_TRUE(fs::exists(tmp_));
    archive.close();
    // The byte order word, then 7 as four bytes, then the string: its length 3 and two bytes for
    // each of j (6A), o (6F) and b (62).
    EXPECT_EQ(file_bytes(target_),
              hex_bytes("01 02 03 04 07 00 00 00 03 00 00 00 6A 00 6F 00 62 00"));
    EXPECT_FALSE(fs::exists(tmp_));
    archive.close(); // a second close does nothing
    EXPECT_THROW(archive << int32_t(1), osl_logic_error);
}

TEST_F(ArchiveFile, TheBufferGoesToTheFileEach4096BytesAndTheRestOnCommit) {
    const std::string chunk(1, 'x');
    {
        Archive archive(target_.wstring(), false);
        // (bytes of data written so far, size of the .tmp file expected); the
        // word counts towards the first 4096.
        const std::pair<size_t, uintmax_t> steps[] = {
            {4092, 0}, {4093, 4096}, {8188, 4096}, {8189, 8192}, {10000, 8192}};
        size_t written = 0;
        for (const auto& [until, size] : steps) {
            // The count carries over from step to step, so each step writes only what is missing
            // up to its own limit.
            for (; written < until; ++written)
                archive.Write(chunk.data(), 1);
            EXPECT_EQ(fs::file_size(tmp_), size) << "after " << written << " bytes";
        }
    }
    // No close was called: the destructor at the end of the block committed the rest, giving 10000
    // bytes and the word.
    EXPECT_EQ(fs::file_size(target_), 10004u);
}

TEST_F(ArchiveFile, ARecordWriterThatThrowsLeavesTheTargetAsItWas) {
    try {
        Archive archive(target_.wstring(), false);
        archive << int32_t(2);
        // 5000 bytes exceed the 4096-byte buffer, so the .tmp file has contents when the exception
        // comes. The destructor then runs during unwinding and has to discard the file instead of
        // committing half a record.
        const std::string half(5000, 'j'); // some of it reaches the .tmp file
        archive.Write(half.data(), uint32_t(half.size()));
        throw std::runtime_error("the job record failed half-way");
    } catch (const std::runtime_error&) {
    }
    expect_target_untouched();
}

TEST_F(ArchiveFile, AnArchiveMadeAndClosedInsideAHandlerStillCommits) {
    try {
        throw std::runtime_error("an earlier failure");
    } catch (const std::runtime_error&) {
        // Inside a handler std::current_exception() is set although nothing is unwinding. A
        // destructor that judged by it would drop this good record.
        Archive archive(target_.wstring(), false);
        archive << int32_t(1);
    }
    EXPECT_EQ(file_bytes(target_), hex_bytes("01 02 03 04 01 00 00 00"));
}

TEST_F(ArchiveFile, AFullDiskDuringTheWritesLeavesTheTargetAsItWas) {
    {
        Archive archive(target_.wstring(), false);
        // Declared after the archive and so destroyed before it. When the archive's destructor
        // runs the disk has room again, and it still must not commit the incomplete record.
        const test_support::FileSizeLimit full_disk(100);
        ASSERT_TRUE(full_disk.active());
        const std::string block(5000, 'j');
        // The block is larger than the buffer, so this write has to reach the file and fails
        // there. Error 27 is EFBIG on Linux, a file grown past its limit.
        EXPECT_EQ(test_support::expect_error<osl_runtime_error>(
                      [&] { archive.Write(block.data(), uint32_t(block.size())); }),
                  L"Writing the file failed (error 27).");
        EXPECT_FALSE(archive.is_good());
        // Four bytes would fit into the buffer, but after one failure the archive refuses further
        // writes, here with -1 in place of a system error.
        EXPECT_EQ(test_support::expect_error<osl_runtime_error>([&] { archive << int32_t(1); }),
                  L"Writing the file failed (error -1).");
    }
    expect_target_untouched();
}

TEST_F(ArchiveFile, AFullDiskAtTheCommitIsReportedByCloseAndLeavesTheTarget) {
    Archive archive(target_.wstring(), false);
    archive << int32_t(1); // still in the buffer
    {
        // The word and the integer make 8 bytes, so a limit of 6 fails at the flush that close
        // makes, and not before.
        const test_support::FileSizeLimit full_disk(6);
        ASSERT_TRUE(full_disk.active());
        EXPECT_EQ(test_support::expect_error<osl_runtime_error>([&] { archive.close(); }),
                  L"Writing the file failed (error 27).");
    }
    // The archive still exists here, so close itself must have removed the .tmp file; the
    // destructor has not run yet.
    expect_target_untouched();
}

// A link planted where the ".tmp" file goes is removed, never written
// through: the save cannot be turned onto another file.
TEST_F(ArchiveFile, ALinkInPlaceOfTheTemporaryFileIsNotFollowed) {
    const fs::path elsewhere = folder_ / "elsewhere";
    archive_test::write_bytes(elsewhere, "not the archive's");
    fs::create_symlink(elsewhere, tmp_);
    {
        Archive archive(target_.wstring(), false);
        archive << int32_t(1);
    }
    EXPECT_EQ(file_bytes(elsewhere), "not the archive's");
    EXPECT_EQ(file_bytes(target_), hex_bytes("01 02 03 04 01 00 00 00"));
}

TEST_F(ArchiveFile, AFileThatCannotBeOpenedNamesThePathAndTheError) {
    // A write opens the .tmp file and not the target, so the message for this path has to end in
    // .tmp. The errors are Linux's: 2 is ENOENT, no such file or folder, and 21 is EISDIR, a
    // folder where a file was expected.
    const auto missing = folder_ / "no such folder" / "plist.dat";
    const struct {
        const char* name;
        fs::path path;
        bool reading;
        std::wstring expected;
    } cases[] = {
        {"missing_file", folder_ / "ilist.dat", true,
         L"The file \"" + (folder_ / "ilist.dat").wstring() + L"\" could not be opened (error 2)."},
        {"write_into_missing_folder_names_the_tmp", missing, false,
         L"The file \"" + missing.wstring() + L".tmp\" could not be opened (error 2)."},
        {"folder_read_as_a_file", folder_.path(), true,
         L"The file \"" + folder_.path().wstring() + L"\" could not be opened (error 21)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(test_support::expect_error<osl_runtime_error>(
                      [&] { Archive archive(c.path.wstring(), c.reading); }),
                  c.expected);
    }
}

TEST_F(ArchiveFile, AFileWithNoValuesOpensAndItsFirstReadFindsTheEnd) {
    // An empty file, half a word and a whole word with nothing after it. Opening accepts all
    // three, and the shortage shows at the first read.
    for (const char* content : {"", "01 02", "01 02 03 04"}) {
        SCOPED_TRACE(content);
        archive_test::write_bytes(target_, hex_bytes(content));
        Archive archive(target_.wstring(), true);
        int32_t value = 0;
        EXPECT_EQ(test_support::expect_error<osl_logic_error>([&] { archive >> value; }),
                  L"The file ended before the record was complete.");
        // The first failure is remembered: a second read reports the failed state with -1 and not
        // the end of the file again.
        EXPECT_EQ(test_support::expect_error<osl_runtime_error>([&] { archive >> value; }),
                  L"Reading the file failed (error -1).");
    }
}

TEST_F(ArchiveFile, ReadingCrossesBufferRefillsAndTheWriterIsNotAReader) {
    {
        Archive archive(target_.wstring(), false);
        // 3000 integers and the word take 12004 bytes, so reading them back needs several fills of
        // a 4096-byte buffer.
        for (int32_t i = 0; i < 3000; ++i)
            archive << i;
        uint8_t byte = 0;
        // The refused read does not spoil the writer: the record is still committed at the end of
        // the block and read back in full below.
        EXPECT_THROW(archive.Read(&byte, 1), osl_logic_error);
    }
    Archive archive(target_.wstring(), true);
    EXPECT_TRUE(archive.IsNativeByteOrder());
    int32_t value = -1;
    for (int32_t i = 0; i < 3000; ++i) {
        archive >> value;
        ASSERT_EQ(value, i);
    }
    EXPECT_THROW(archive.Write(&value, 4), osl_logic_error);
    // This is the end-of-file kind of error. Had the refused Write marked the archive as failed,
    // the read would give the runtime error that the test above expects from a failed archive.
    EXPECT_THROW(archive >> value, osl_logic_error);
}

} // namespace
