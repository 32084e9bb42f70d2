// Whether a file opens as a job archive: the reader's answer over the header,
// the chain and the job's directory.
#include "ArchiveBytes.h"

#include "jobs/JobArchiveProbe.h"
#include "support/FileContents.h"
#include "support/TempFolder.h"
#include "support/WidePath.h"

#include <gtest/gtest.h>

#include <string>

using archive_test::ArchiveBytes;

namespace {

constexpr uint16_t byte_type = 1, u32 = 4;

// A closed archive whose only directory is the job's: the version and a
// record of record_length bytes in the data area.
std::string job_archive(bool big, uint32_t version, uint32_t record_length = 12) {
    ArchiveBytes b(big);
    // The 20-byte header gives the directory's offset, which is where the record ends: 20 + 12 =
    // 32 by default, and 20 without a record. The count has to match the entries added below, two
    // with a record and one without.
    b.header(20 + record_length)
        .raw(std::string(record_length, 'r'))
        .count(record_length != 0 ? 2 : 1);
    b.entry(0xA001, u32, 1, b.n32(version));
    if (record_length != 0)
        b.entry_at(0xA002, byte_type, record_length, 20);
    return b.next(0).str();
}

TEST(JobArchiveProbeTest, TheReaderDecides) {
    // The damaged cases are cut from these bytes. The offset takes bytes 12 to 19, so zeroing
    // those leaves no directory and keeping 14 bytes leaves two of the offset's eight. Swapping
    // the first 8 bytes changes the signature alone.
    const std::string good = job_archive(false, 1);
    const struct {
        const char* name;
        std::string bytes;
        bool opens;
    } cases[] = {
        {"closed archive", good, true},
        {"other byte order", job_archive(true, 1), true},
        {"later format version", job_archive(false, 2), false},
        {"no job record", job_archive(false, 1, 0), false},
        {"being written: no directory yet", good.substr(0, 12) + std::string(8, '\0'), false},
        {"directory cut short", good.substr(0, good.size() - 4), false},
        {"directory inside the header", ArchiveBytes().header(8).count(0).next(0).str(), false},
        {"offset of all ones", ArchiveBytes().header(~uint64_t(0)).str(), false},
        {"header cut short", good.substr(0, 14), false},
        {"signature differs", "\x89Zel\r\n\x1A\x0B" + good.substr(8), false},
        {"PNG", "\x89PNG\r\n\x1A\n" + good.substr(8), false},
        {"empty", "", false},
    };
    test_support::TempFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case overwrites the same file, so the name stays equal and the bytes alone decide.
        test_support::write_file(folder / "job.hva", c.bytes);
        EXPECT_EQ(opens_as_job_archive(test_support::wide(folder / "job.hva")), c.opens);
    }
    // A missing file, a missing folder and a folder in place of a file are plain refusals too.
    EXPECT_FALSE(opens_as_job_archive(test_support::wide(folder / "missing.hva")));
    EXPECT_FALSE(opens_as_job_archive(test_support::wide(folder / "no folder" / "job.hva")));
    EXPECT_FALSE(opens_as_job_archive(test_support::wide(folder.path())));
}

} // namespace
