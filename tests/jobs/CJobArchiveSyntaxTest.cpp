// The job archive container: golden bytes of a small archive written here and
// read in both byte orders, the typed access to entries, and damaged files
// refused before anything is taken from them.
#include "ArchiveBytes.h"

#include "foundation/TextCatalogue.h"
#include "jobs/CJobArchiveSyntax.h"
#include "support/ByteDiff.h"
#include "support/FileContents.h"
#include "support/LogFixture.h"
#include "support/TempFolder.h"
#include "support/WidePath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using archive_test::ArchiveBytes;
namespace fs = std::filesystem;

namespace {

constexpr uint16_t u16 = archive_u16, u32 = archive_u32, u64 = archive_u64;

// GoogleTest builds a new fixture for each test, so each one starts with its own folder object.
// The helpers share the default name job.hva in it, so the bytes a test writes, the archive it
// opens and the file it inspects are the same file.
class CJobArchiveSyntaxTest : public ::testing::Test {
protected:
    // failure_of compares against catalogue texts, so the catalogue has to be open before a test
    // body runs.
    CJobArchiveSyntaxTest() { EXPECT_TRUE(test_support::open_english_catalogue()); }

    std::wstring path(const char* name = "job.hva") const {
        return test_support::wide(folder_ / name);
    }

    // The catalogue number of the text an operation failed with; 0 when it
    // did not fail.
    static uint32_t failure_of(const std::function<void()>& operation) {
        try {
            operation();
        } catch (const CJobArchiveSyntaxException& error) {
            // The exception carries only its text, so the number is found by comparing with each
            // candidate in turn. Two numbers with equal texts would give the lower one. A text
            // outside 276 to 288 fails the test, because the 0 returned afterwards would otherwise
            // read as success.
            for (uint32_t text = 276; text <= 288; ++text)
                if (error.what() == get_text(text))
                    return text;
            ADD_FAILURE() << "an unknown text";
        }
        return 0;
    }

    // Overwrites job.hva with the bytes and opens it for reading. 0 means the archive was
    // accepted. The archive object is local, so each call starts from an unopened one.
    uint32_t open_failure(const std::string& bytes) {
        test_support::write_file(folder_ / "job.hva", bytes);
        CJobArchiveSyntax archive;
        return failure_of([&] { archive.open(path(), true); });
    }

    test_support::TempFolder folder_;
};

// The archive the golden test writes: a job directory of two flags, a file
// directory whose name lies in the data area before its five bytes, and one
// whose name fits its entry.
ArchiveBytes small_archive(bool big) {
    // An entry takes 16 bytes and a directory 2 + 16 * entries + 8. The third directory at 43
    // takes 26 bytes and ends at 69, the second takes 58 and ends at 127. Each next offset thus
    // points back to a directory already laid down. Field widths don't depend on the byte order,
    // so the offsets hold for both.
    ArchiveBytes b(big);
    b.header(127)
        .raw(b.units("page.hvf")) // 20: the long name, 18 bytes
        .raw("hello")             // 38: the stored bytes
        // 43: the third directory, written first
        .count(1)
        .entry(0xA006, u16, 4, b.units("abc"))
        .next(0)
        // 69: the second
        .count(3)
        .entry_at(0xA006, u16, 9, 20)
        .entry(0xA008, u32, 1, b.n32(5))
        .entry(0xA00A, u64, 1, b.n64(38))
        .next(43)
        // 127: the first, written last
        .count(2)
        .entry(0xA001, u32, 1, b.n32(1))
        .entry(0xA003, u32, 1, b.n32(1))
        .next(69);
    return b;
}

TEST_F(CJobArchiveSyntaxTest, SmallArchiveGoldenBytes) {
    {
        CJobArchiveSyntax archive;
        archive.open(path(), false);
        auto* job = archive.first_directory();
        // Out of tag order on purpose: directories keep theirs sorted.
        job->set_bool(0xA003, true);
        job->set_u32(0xA001, 1);
        auto* file = archive.new_directory();
        file->set_string(0xA006, L"page.hvf");
        // Taken after the name is set and before the write. The name's 18 bytes already lie at 20,
        // so this gives 38, where "hello" will start. Asking after the write would give 43.
        const uint64_t data = archive.get_position();
        archive.write("hello", 5);
        file->set_u32(0xA008, 5);
        file->set_int64(0xA00A, data);
        archive.new_directory()->set_string(0xA006, L"abc");
        // The bytes can be compared only after closing: the header holds the first directory's
        // offset, 127, which depends on all the data and directories before it.
        archive.close();
    }
    EXPECT_EQ(test_support::first_difference(small_archive(false).str(),
                                             test_support::read_file(folder_ / "job.hva")),
              "");
    EXPECT_EQ(fs::status(folder_ / "job.hva").permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(CJobArchiveSyntaxTest, ReadsBothByteOrders) {
    for (const bool big : {false, true}) {
        SCOPED_TRACE(big ? "big-endian writer" : "little-endian writer");
        test_support::write_file(folder_ / "job.hva", small_archive(big).str());
        CJobArchiveSyntax archive;
        archive.open(path(), true);
        // This expectation takes the machine running the test to be little-endian, as the golden
        // bytes above do.
        EXPECT_EQ(archive.is_same_byte_order(), !big);
        ASSERT_EQ(archive.directory_count(), 3u);
        auto* job = archive.first_directory();
        EXPECT_EQ(job->get_u32(0xA001), 1u);
        EXPECT_TRUE(job->get_bool(0xA003));
        // An absent tag counts as zero values and is no error, so a reader can test for optional
        // entries this way.
        EXPECT_EQ(job->get_count(0xA004), 0u);
        auto* file = job->next();
        EXPECT_EQ(file->get_string(0xA006), L"page.hvf");
        EXPECT_EQ(file->get_u32(0xA008), 5u);
        const uint64_t data = file->get_int64(0xA00A);
        EXPECT_EQ(data, 38u);
        // There is no terminating zero in the stored bytes, so the length is given when the string
        // is made.
        char stored[5];
        archive.read_at(stored, 5, data, true);
        EXPECT_EQ(std::string(stored, 5), "hello");
        auto* last = file->next();
        EXPECT_EQ(last->get_string(0xA006), L"abc");
        // Counts are in UTF-16 units and include the terminating zero, so three letters give 4.
        EXPECT_EQ(last->get_count(0xA006), 4u);
        EXPECT_EQ(last->next(), nullptr);
        // Valid indexes run from 0 to 2. Walking with next() ends in null, while an index past the
        // end throws.
        EXPECT_EQ(failure_of([&] { archive.directory(3); }), 284u);
    }
}

TEST_F(CJobArchiveSyntaxTest, EmptyArchiveIsHeaderAndOneEmptyDirectory) {
    CJobArchiveSyntax archive;
    archive.open(path(), false);
    // A second open is refused while the archive is open and must not disturb it: the close below
    // still produces a complete file.
    EXPECT_EQ(failure_of([&] { archive.open(path(), false); }), 276u);
    archive.close();
    ArchiveBytes b;
    // The header takes 20 bytes and the directory 10: a count of 0 and a next offset of 0, which
    // ends the chain.
    b.header(20).count(0).next(0);
    EXPECT_EQ(test_support::first_difference(b.str(), test_support::read_file(folder_ / "job.hva")),
              "");
    EXPECT_FALSE(archive.is_open());
}

TEST_F(CJobArchiveSyntaxTest, NamesInsideTheirEntryOrInTheDataArea) {
    CJobArchiveSyntax archive;
    archive.open(path(), false);
    auto* directory = archive.first_directory();
    // With its zero, "abc" is 4 units or 8 bytes, exactly the room inside an entry. One letter
    // more makes 10 bytes, which go to the data area at 20 and move the position to 30.
    directory->set_string(1, L"abc");
    EXPECT_TRUE(directory->find(1)->is_inline());
    EXPECT_EQ(archive.get_position(), 20u) << "nothing went to the data area";
    directory->set_string(2, L"abcd");
    EXPECT_FALSE(directory->find(2)->is_inline());
    EXPECT_EQ(directory->find(2)->data_offset(), 20u);
    EXPECT_EQ(archive.get_position(), 30u);
}

TEST_F(CJobArchiveSyntaxTest, SettingATagTwice) {
    CJobArchiveSyntax archive;
    archive.open(path(), false);
    auto* directory = archive.first_directory();
    directory->set_u32(0xA008, 1);
    // A value inside its entry can be replaced, since nothing in the data area depends on it.
    directory->set_u32(0xA008, 2);
    EXPECT_EQ(directory->get_u32(0xA008), 2u);
    directory->set_string(0xA006, L"first name");
    const uint64_t end = archive.get_position();
    // The new value needs 12 bytes and the old one holds 22, so it is refused although it would
    // fit. The null result is the only sign; the old text and the position stay as they were.
    EXPECT_EQ(directory->set_value(0xA006, u"other", 6, u16), nullptr);
    EXPECT_EQ(directory->get_string(0xA006), L"first name");
    EXPECT_EQ(archive.get_position(), end) << "values in the data area are never rewritten";
}

TEST_F(CJobArchiveSyntaxTest, ValueConversions) {
    ArchiveBytes b;
    // Sixteen bytes of data lie between the header and the directory, which therefore starts at
    // 36. Entry 8 points back at them with offset 20.
    const uint64_t first = 20 + 16;
    b.header(first)
        .raw(std::string("0123456789ABCDEF"))
        .count(8)
        .entry(1, archive_byte, 3, "\x01\x02\xFF")
        .entry(2, archive_char, 3, "ab")
        .entry(3, u16, 2, b.n16(0x1234) + b.n16(0xFFFF))
        .entry(4, u32, 1, b.n32(0x89ABCDEF))
        .entry(5, u64, 1, b.n64(0x0102030405060708))
        .entry(6, 99, 1000, "")
        .entry(7, archive_double, 1, b.n64(0))
        .entry_at(8, archive_byte, 16, 20)
        .next(0);
    test_support::write_file(folder_ / "job.hva", b.str());
    CJobArchiveSyntax archive;
    archive.open(path(), true);
    auto* d = archive.first_directory();

    uint16_t as16[3] = {};
    d->get_value(1, as16, 3, u16);
    // Widening treats bytes as unsigned: 0xFF becomes 255, not 0xFFFF. The same holds below for
    // 0xFFFF read as 32 bits.
    EXPECT_EQ(as16[2], 0xFFu);
    uint32_t as32[3] = {};
    d->get_value(3, as32, 2, u32);
    EXPECT_EQ(as32[0], 0x1234u);
    EXPECT_EQ(as32[1], 0xFFFFu);
    EXPECT_EQ(d->get_u32(4), 0x89ABCDEFu);
    EXPECT_EQ(d->get_int64(5), 0x0102030405060708u);
    // The entry counts 3 values for two letters; the third is the zero that pads the entry.
    EXPECT_EQ(d->get_string(2), L"ab");
    char bytes[16];
    d->get_bytes(8, bytes, 16);
    EXPECT_EQ(std::string(bytes, 16), "0123456789ABCDEF");
    EXPECT_EQ(d->get_count(6), 1000u) << "an unknown type keeps its entry";

    // Values may be widened but not narrowed, even when the number itself would fit, as 0x1234 and
    // 0xFFFF show only for bytes. Capacity counts values, not bytes: three values don't go into
    // room for two. A double isn't handed out as a 64-bit integer although both take 8 bytes.
    const struct {
        const char* name;
        uint16_t tag;
        uint32_t capacity;
        uint16_t wanted;
    } refused[] = {
        {"missing", 9, 8, u32},    {"too little room", 1, 2, archive_byte},
        {"u32 as u16", 4, 1, u16}, {"u16 as bytes", 3, 2, archive_byte},
        {"u64 as u32", 5, 1, u32}, {"unknown type", 6, 1000, archive_byte},
        {"double", 7, 1, u64},
    };
    // Large enough for the biggest capacity in the table at 8 bytes a value, so a call that
    // wrongly succeeded would still stay inside the array.
    uint64_t room[1000];
    for (const auto& r : refused) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(failure_of([&] { d->get_value(r.tag, room, r.capacity, r.wanted); }), 286u);
    }
    // A string has a failure text of its own, the same for a number under the tag and for no entry
    // at all.
    EXPECT_EQ(failure_of([&] { d->get_string(4); }), 285u);
    EXPECT_EQ(failure_of([&] { d->get_string(9); }), 285u);
}

TEST_F(CJobArchiveSyntaxTest, HeadersThatAreNoArchive) {
    const std::string good = small_archive(false).str();
    // One bit is flipped in each signature byte in turn, so a check that skips any of the eight is
    // noticed.
    for (size_t i = 0; i < 8; ++i) {
        std::string bytes = good;
        bytes[i] = char(bytes[i] ^ 0x40);
        SCOPED_TRACE(i);
        EXPECT_EQ(open_failure(bytes), 280u);
    }
    // Eleven bytes hold the whole signature but only three of the four bytes of the byte-order
    // word, so this fails as a short read and not as a wrong signature.
    EXPECT_EQ(open_failure(good.substr(0, 11)), 276u);
    CJobArchiveSyntax archive;
    EXPECT_EQ(failure_of([&] { archive.open(path("missing.hva"), true); }), 277u);
    EXPECT_EQ(failure_of([&] { archive.open(L"missing.hva", true); }), 277u)
        << "a name without a folder";
}

TEST_F(CJobArchiveSyntaxTest, DamagedChainsAreRefused) {
    // Builds a 30-byte archive with one directory at 20. The first offset, the next offset and the
    // count can each be damaged while the rest stays as in a good file.
    auto one_directory = [](uint64_t first, uint64_t next, uint16_t count = 0) {
        ArchiveBytes b;
        b.header(first).count(count).next(next);
        return b.str();
    };
    ArchiveBytes two;
    two.header(20).count(0).next(30).count(0).next(20); // the second leads back to the first
    ArchiveBytes long_value;
    // The nine bytes at 40 would end at 49, three past the end, although their offset lies inside
    // the file.
    long_value.header(20).count(1).entry_at(1, archive_byte, 9, 40).next(0); // 46 bytes in all
    ArchiveBytes far_value;
    far_value.header(20).count(1).entry_at(1, archive_byte, 9, 1u << 20).next(0);
    ArchiveBytes wrapping;
    // 0x80000000 values of 8 bytes make 2^34 bytes, which is 0 in 32 bits. The size has to be
    // worked out in 64 bits, or the entry would seem to hold nothing and pass.
    wrapping.header(20).count(1).entry_at(1, u64, 0x80000000u, 8).next(0);

    // Each row breaks one rule of the chain. The offset of all ones would wrap round to 1 when the
    // 2-byte count is added, and 0xFFFF entries would need 1048560 bytes. The cut at 25 leaves
    // three of the next offset's eight bytes.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"directory leads to itself", one_directory(20, 20)},
        {"two directories in a cycle", two.str()},
        {"directory inside the header", one_directory(12, 0)},
        {"directory past the end", one_directory(1000, 0)},
        {"offset of all ones", one_directory(~uint64_t(0), 0)},
        {"count beyond the file", one_directory(20, 0, 0xFFFF)},
        {"next offset cut off", one_directory(20, 0).substr(0, 25)},
        {"values beyond the file", long_value.str()},
        {"values far past the end", far_value.str()},
        {"values longer than any file", wrapping.str()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(open_failure(c.bytes), 281u);
    }
    // The same builder without damage opens, which shows that the refusals above come from the
    // damaged field.
    EXPECT_EQ(open_failure(one_directory(20, 0)), 0u);
    ArchiveBytes being_written;
    being_written.header(0);
    EXPECT_EQ(open_failure(being_written.str()), 0u)
        << "an archive still being written has no directory";
}

TEST_F(CJobArchiveSyntaxTest, FailedCreationLeavesNoFile) {
    CJobArchiveSyntax archive;
    EXPECT_EQ(failure_of([&] { archive.open(path("no folder/job.hva"), false); }), 278u);
    EXPECT_FALSE(archive.is_usable());
    // Closing after a failed open must not throw, and the same object can then be opened again.
    archive.close();

    archive.open(path(), false);
    // The name takes 24 bytes, too many for its entry, so the archive has data of its own before
    // it is marked as failed. Closing then removes the file instead of completing it.
    archive.first_directory()->set_string(1, L"a long name");
    archive.set_failed();
    archive.close();
    EXPECT_FALSE(fs::exists(folder_ / "job.hva"));
}

TEST_F(CJobArchiveSyntaxTest, CreatingReplacesAnOlderFileAndMakesItPrivate) {
    // The old file is longer than the 30 bytes of an empty archive and open to everyone, so
    // leftover bytes or kept permissions would show in the checks below.
    test_support::write_file(folder_ / "job.hva", std::string(100, 'x'));
    fs::permissions(folder_ / "job.hva", fs::perms::all);
    CJobArchiveSyntax archive;
    archive.open(path(), false);
    archive.close();
    EXPECT_EQ(fs::file_size(folder_ / "job.hva"), 30u);
    EXPECT_EQ(fs::status(folder_ / "job.hva").permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
}

} // namespace
