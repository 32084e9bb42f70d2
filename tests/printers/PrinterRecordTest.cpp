// A printer's stored record: the bytes of version 7, every older version
// read by its own layout, and damaged records refused before anything is
// allocated from them.

#include "printers/PrinterRecord.h"
#include "foundation/ArchiveValues.h"
#include "foundation/MemArchive.h"
#include "foundation/TextCatalogue.h"
#include "foundation/osl_exception.h"
#include "support/ByteDiff.h"
#include "support/ByteStrings.h"
#include "support/ExpectError.h"
#include "support/LogFixture.h"
#include "support/MemArchiveCopy.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using test_support::hex_bytes;

// The byte-order word of this machine.
const std::string order_word = hex_bytes("01 02 03 04");

// A version 7 record: type "T", id 5, printer "P", one slot holding "M" and
// "S", print count 3, one 14-day interval, the alignment A/M/S stamped 2
// with (1,2) and (3,4) as the slot's and as the one stored one, not
// expanded, 120 seconds, the settings block 01 02 03 04.
const std::string golden_v7 = hex_bytes(R"(
    07 00 00 00
    01 00 00 00 54 00
    05 00 00 00
    00 00 00 00
    01 00 00 00 50 00
    01 00 00 00
    01 00 00 00 01 00 00 00 4D 00
    01 00 00 00 01 00 00 00 53 00
    00 00 00 00 00 00 00 00
    00 00 00 00
    FF
    03 00 00 00
    01 00 00 00 0E 00 00 00
    01 00 00 00 41 00 01 00 00 00 4D 00 01 00 00 00 53 00 02 00 00 00 01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00
    01 00 00 00
    01 00 00 00 41 00 01 00 00 00 4D 00 01 00 00 00 53 00 02 00 00 00 01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00
    00
    78 00 00 00
    04 00 00 00 01 02 03 04)");

// The record of golden_v7 as a value. version is left alone, since write puts 7 in the bytes
// whatever it holds. PageAlignment takes its stamp last, while the bytes hold it before the four
// numbers: the arguments 1, 2, 3, 4, 2 are stored as 2, 1, 2, 3, 4.
PrinterRecord golden_record() {
    PrinterRecord r;
    r.type_name = L"T";
    r.id = 5;
    r.name = L"P";
    r.slot_count = 1;
    r.slot_media_types = {L"M"};
    r.slot_page_sizes = {L"S"};
    r.print_count = 3;
    r.calibration_intervals = std::vector<int32_t>{14};
    const PageAlignment a(L"A", L"M", L"S", 1, 2, 3, 4, 2);
    r.slot_alignments = std::vector<PageAlignment>{a};
    r.stored_alignments = std::vector<PageAlignment>{a};
    r.expanded = false;
    r.print_job_timeout = 120;
    r.plugin_settings = {1, 2, 3, 4};
    return r;
}

// detach takes the block out of the archive, so this works once per archive. The result still
// starts with the four-byte order word.
std::string bytes_of(MemArchive& archive) {
    MemArchive::Block block;
    uint32_t length = 0;
    archive.detach(block, length);
    return std::string(reinterpret_cast<const char*>(block.get()), length);
}

// Puts the order word in front, so callers pass a body that starts at the record's version. The
// archive takes over the block.
MemArchive reading(const std::string& body) {
    const std::string all = order_word + body;
    MemArchive::Block block(new uint8_t[all.size()]);
    std::memcpy(block.get(), all.data(), all.size());
    return MemArchive(std::move(block), uint32_t(all.size()));
}

// Values as the archive encodes them, for spelling out older layouts.
std::string i32(int32_t v) {
    std::string s(4, '\0');
    std::memcpy(s.data(), &v, 4);
    return s;
}
std::string text(const std::wstring& t) {
    // The length counts characters, not bytes, and no terminator follows: P gives 01 00 00 00 50
    // 00, an empty text four zero bytes.
    return i32(int32_t(t.size())) + test_support::utf16le(t);
}
const std::string zero_double(8, '\0');
const std::string yes = hex_bytes("FF");
// With a one-letter tray this is 38 bytes: three texts of 6 and five numbers of 4. It has no count
// in front; the caller adds one where the layout has a list.
std::string alignment(const std::wstring& tray, int32_t stamp) {
    return text(tray) + text(L"M") + text(L"S") + i32(stamp) + i32(1) + i32(2) + i32(3) + i32(4);
}

class PrinterRecordTest : public ::testing::Test {
protected:
    // The expected error texts are read from the catalogue, so it must be open before a test body
    // runs.
    PrinterRecordTest() { EXPECT_TRUE(test_support::open_english_catalogue()); }
};

TEST_F(PrinterRecordTest, Version7IsWrittenAsTheLayoutSaysAndReadBack) {
    MemArchive out;
    golden_record().write(out);
    const std::string written = bytes_of(out);
    EXPECT_EQ(test_support::first_difference(order_word + golden_v7, written), "");

    // Reading is checked through a second write: a field that read dropped or misplaced would show
    // as a differing byte.
    MemArchive in = reading(golden_v7);
    PrinterRecord r;
    r.read(in);
    MemArchive again;
    r.write(again);
    EXPECT_EQ(test_support::first_difference(order_word + golden_v7, bytes_of(again)), "");
    EXPECT_EQ(r.version, 7);
    EXPECT_EQ(r.stored_alignments->at(0).tray, L"A");
}

TEST_F(PrinterRecordTest, EveryOlderVersionReadsTheItemsItHolds) {
    // Items 1 to 12 of every version: type "T", id 5, state 0, "P", one slot.
    const auto head = [](int32_t version) {
        // After the name come the slot count and then two lists with counts of their own, so a
        // damaged record can contradict itself.
        return i32(version) + text(L"T") + i32(5) + i32(0) + text(L"P") + i32(1) + i32(1) +
               text(L"M") + i32(1) + text(L"S") + zero_double + text(L"") + yes + i32(3);
    };
    // The plug-in's block is its size and then its bytes; order_word serves here merely as four
    // bytes of content.
    const std::string settings = i32(4) + order_word;
    struct Case {
        int32_t version;
        std::string body;
        bool intervals, slot_alignments, stored, expanded, timeout;
    };
    // Versions 1 and 2 hold two numbers, 8 and 9, that no check below looks for. Version 3 has a
    // counted list of intervals there instead, 4 adds one alignment per slot without a count, 5 a
    // counted list of stored ones, 6 the expanded flag and 7 the timeout. The settings come last
    // throughout.
    const Case cases[] = {
        {1, head(1) + i32(8) + i32(9) + settings, false, false, false, false, false},
        {2, head(2) + i32(8) + i32(9) + settings, false, false, false, false, false},
        {3, head(3) + i32(1) + i32(30) + settings, true, false, false, false, false},
        {4, head(4) + i32(1) + i32(30) + alignment(L"A", 2) + settings, true, true, false, false,
         false},
        {5,
         head(5) + i32(1) + i32(30) + alignment(L"A", 2) + i32(1) + alignment(L"B", 6) + settings,
         true, true, true, false, false},
        {6, head(6) + i32(1) + i32(30) + alignment(L"A", 2) + i32(0) + yes + settings, true, true,
         true, true, false},
        {7, head(7) + i32(1) + i32(30) + alignment(L"A", 2) + i32(0) + yes + i32(600) + settings,
         true, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("version " + std::to_string(c.version));
        // The trailing word exposes a read that takes too few or too many bytes. In a list file
        // the next printer would start right there.
        MemArchive in = reading(c.body + "next");
        PrinterRecord r;
        r.read(in);
        EXPECT_EQ(r.version, c.version);
        EXPECT_EQ(r.type_name, L"T");
        EXPECT_EQ(r.name, L"P");
        EXPECT_EQ(r.slot_media_types, std::vector<std::wstring>{L"M"});
        EXPECT_EQ(r.print_count, 3);
        EXPECT_EQ(r.calibration_intervals.has_value(), c.intervals);
        if (c.intervals) {
            EXPECT_EQ(*r.calibration_intervals, std::vector<int32_t>{30});
        }
        ASSERT_EQ(r.slot_alignments.has_value(), c.slot_alignments);
        if (c.slot_alignments) {
            EXPECT_EQ(r.slot_alignments->at(0).time_stamp, 2);
        }
        // Present but empty counts as present: versions 6 and 7 hold a count of 0 here and still
        // give a value.
        EXPECT_EQ(r.stored_alignments.has_value(), c.stored);
        if (c.version == 5) {
            EXPECT_EQ(r.stored_alignments->at(0).tray, L"B");
        }
        EXPECT_EQ(r.expanded.has_value(), c.expanded);
        EXPECT_EQ(r.print_job_timeout.value_or(-1), c.timeout ? 600 : -1);
        EXPECT_EQ(r.plugin_settings.size(), 4u);
        // The archive stands at whatever follows the record.
        char after[4] = {};
        in.Read(after, 4);
        EXPECT_EQ(std::string(after, 4), "next");
    }
}

TEST_F(PrinterRecordTest, DamagedRecordsAreRefused) {
    const std::wstring bad_version = format_text1(487, get_text(488));
    const std::wstring bad_count = format_text1(487, get_text(0x70032));
    // Sound up to the name, so the next number in a body is read as the slot count.
    const std::string ok_head = i32(7) + text(L"T") + i32(5) + i32(0) + text(L"P");
    struct Case {
        const char* name;
        std::string body;
        std::wstring error; // empty: the archive's own end-of-data error
    };
    // The last eight bytes of golden_v7 are the settings' size and content, which two cases
    // replace. The one stored alignment takes bytes 115 to 152, so the cut at 121 falls just after
    // its tray text and before its media text.
    const Case cases[] = {
        {"version 0", i32(0) + text(L"T"), bad_version},
        {"version 8", i32(8) + text(L"T"), bad_version},
        {"a negative slot count", ok_head + i32(-1), bad_count},
        {"a negative media count", ok_head + i32(1) + i32(-2), bad_count},
        // Version 2 holds no alignments that would bound the slot count.
        {"a slot count beyond its lists",
         i32(2) + text(L"T") + i32(5) + i32(0) + text(L"P") + i32(0x7FFFFFFF) + i32(1) +
             text(L"M") + i32(0),
         bad_count},
        // A size that claims 2 GB in a short file runs out of data; it is
        // never allocated.
        {"a settings size beyond the data",
         golden_v7.substr(0, golden_v7.size() - 8) + hex_bytes("FF FF FF 7F 01 02 03 04"), L""},
        {"a negative settings size", golden_v7.substr(0, golden_v7.size() - 8) + i32(-4),
         bad_count},
        {"cut inside the stored alignments", golden_v7.substr(0, 121), L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemArchive in = reading(c.body);
        PrinterRecord r;
        const std::wstring expected = c.error.empty() ? get_text(0x70006) : c.error;
        // Both kinds of failure have the same exception type, so the text is what tells a refused
        // value from an archive that ran out of data.
        EXPECT_EQ(test_support::expect_error<osl_runtime_error>([&] { r.read(in); }), expected);
    }
}

} // namespace
