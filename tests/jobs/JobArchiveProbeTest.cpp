// Whether a file opens as a job archive: the fixed header and where it says
// the first directory lies.
#include "jobs/JobArchiveProbe.h"

#include "support/FileContents.h"
#include "support/TempFolder.h"
#include "support/WidePath.h"

#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;

namespace {

const std::string signature = "\x89Zel\r\n\x1A\n"s;
const std::string little_word = "\x04\x03\x02\x01"s;
const std::string big_word = "\x01\x02\x03\x04"s;

std::string offset_le(uint64_t v) {
    std::string out;
    for (int i = 0; i < 8; ++i)
        out += char((v >> (8 * i)) & 0xFF);
    return out;
}

std::string offset_be(uint64_t v) {
    std::string out = offset_le(v);
    return std::string(out.rbegin(), out.rend());
}

// A closed archive with no entries: header, then one empty directory.
const std::string empty_directory = "\x00\x00"s + std::string(8, '\0');

TEST(JobArchiveProbeTest, HeaderAndFirstDirectoryDecide) {
    const struct {
        const char* name;
        std::string bytes;
        bool opens;
    } cases[] = {
        {"being written", signature + little_word + offset_le(0), true},
        {"closed, empty", signature + little_word + offset_le(20) + empty_directory, true},
        {"closed, other byte order", signature + big_word + offset_be(20) + empty_directory, true},
        {"directory cut short", signature + little_word + offset_le(20) + "\x00\x00"s, false},
        {"directory inside the header", signature + little_word + offset_le(8) + empty_directory, false},
        {"directory past the end", signature + little_word + offset_le(1000), false},
        {"offset of all ones", signature + little_word + offset_le(~uint64_t(0)), false},
        {"header cut short", signature + little_word + "\x00\x00"s, false},
        {"signature differs", "\x89Zel\r\n\x1A\x0B"s + little_word + offset_le(0), false},
        {"PNG", "\x89PNG\r\n\x1A\n"s + little_word + offset_le(0), false},
        {"empty", "", false},
    };
    test_support::TempFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::write_file(folder / "job.hva", c.bytes);
        EXPECT_EQ(opens_as_job_archive(test_support::wide(folder / "job.hva")), c.opens);
    }
    EXPECT_FALSE(opens_as_job_archive(test_support::wide(folder / "missing.hva")));
    EXPECT_FALSE(opens_as_job_archive(test_support::wide(folder / "no folder" / "job.hva")));
    EXPECT_FALSE(opens_as_job_archive(test_support::wide(folder.path())));
}

} // namespace
