// Page alignment records: the defaults of both press models, comparison,
// resetting, the stored form; and the page-size alternatives.
#include "jobs/PageAlignment.h"
#include "core/PressModel.h"
#include "core/StdPPDInfo.h"
#include "foundation/HvObject.h"
#include "foundation/MemArchive.h"
#include "jobs/PageSizeAlternatives.h"
#include "platform/Unicode.h"
#include "support/ByteDiff.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

using namespace std::string_literals;

namespace {

// Serialises a record into a string of raw bytes. detach hands over the buffer and its length, and
// the string is built from that length because the data contains zero bytes that would end a C
// string early.
std::string written(const PageAlignment& record) {
    MemArchive archive;
    record.write(archive);
    MemArchive::Block block;
    uint32_t length = 0;
    archive.detach(block, length);
    return std::string(reinterpret_cast<const char*>(block.get()), length);
}

// The bytes are copied into a buffer of their own because the archive takes ownership of the
// block. The record is first built with the defaults of the active press model, and read then
// replaces them.
PageAlignment read_back(const std::string& bytes) {
    MemArchive::Block block(new uint8_t[bytes.size()]);
    std::memcpy(block.get(), bytes.data(), bytes.size());
    MemArchive archive(std::move(block), uint32_t(bytes.size()));
    PageAlignment record;
    record.read(archive);
    return record;
}

TEST(PageAlignmentTest, DefaultsOfBothPressModels) {
    // The expanded flag matters for some sizes of one press model: SRA3 gives 23, 0 without it and
    // 24, 9 with it, while Letter gives 12, 12 either way. A size spelled in lower case is not
    // recognised and gets the same offsets as Letter.
    const struct {
        const char* name;
        const PressModel& model;
        std::wstring page_size;
        bool expanded;
        ArchivePair offsets; // front and back alike
    } cases[] = {
        {"DUD extra E", didav_dud_11x0_model(), L"TabloidExtraE", false, {4, 24}},
        {"DUD extra E transverse",
         didav_dud_11x0_model(),
         L"TabloidExtraE.Transverse",
         true,
         {4, 24}},
        {"DUD extra", didav_dud_11x0_model(), L"TabloidExtra", false, {8, 24}},
        {"DUD extra, flag ignored", didav_dud_11x0_model(), L"TabloidExtra", true, {8, 24}},
        {"DUD letter", didav_dud_11x0_model(), L"Letter", false, {6, 24}},
        {"DUD case matters", didav_dud_11x0_model(), L"tabloidextra", false, {6, 24}},
        {"RR extra", reved_redorudar_12_model(), L"TabloidExtra", false, {34, 0}},
        {"RR extra E, expanded", reved_redorudar_12_model(), L"TabloidExtraE", true, {30, 9}},
        {"RR SRA3", reved_redorudar_12_model(), L"SRA3", false, {23, 0}},
        {"RR SRA3 expanded", reved_redorudar_12_model(), L"SRA3.Transverse", true, {24, 9}},
        {"RR letter", reved_redorudar_12_model(), L"Letter", false, {12, 12}},
        {"RR letter expanded", reved_redorudar_12_model(), L"Letter", true, {12, 12}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Defaults are looked up in the active press model, so it has to be set before
        // default_offsets and the constructor run, and stay set until is_default has been checked.
        ScopedPressModel model(c.model);
        // No row expects -1, so a pair that default_offsets failed to fill in is noticed.
        ArchivePair front{-1, -1}, back{-1, -1};
        PageAlignment::default_offsets(c.page_size, front, back, c.expanded);
        EXPECT_EQ(front, c.offsets);
        EXPECT_EQ(back, c.offsets);
        const PageAlignment record(L"Tray1", L"Plain", c.page_size, c.expanded);
        EXPECT_EQ(record.front, c.offsets);
        EXPECT_EQ(record.back, c.offsets);
        EXPECT_EQ(record.time_stamp, 0);
        EXPECT_TRUE(record.is_default(c.expanded));
    }
}

// A record built without arguments has an empty page size and still gets usable offsets, the same
// ones as Letter: 12, 12 on one model and 6, 24 on the other.
TEST(PageAlignmentTest, BareRecordTakesTheExpandedDefaults) {
    {
        ScopedPressModel model(reved_redorudar_12_model());
        const PageAlignment record;
        EXPECT_EQ(record.front, ArchivePair(12, 12));
        EXPECT_TRUE(record.tray.empty() && record.media_type.empty() && record.page_size.empty());
    }
    ScopedPressModel model(didav_dud_11x0_model());
    EXPECT_EQ(PageAlignment().back, ArchivePair(6, 24));
}

TEST(PageAlignmentTest, ResetOnlyWhereTheVariantMatters) {
    ScopedPressModel redorudar(reved_redorudar_12_model());
    // The four numbers are the front pair 1, 2 and the back pair 3, 4, followed by the time stamp
    // 99. None of them is a default, so a reset is visible in each field.
    PageAlignment sra3(L"Tray1", L"Plain", L"SRA3", 1, 2, 3, 4, 99);
    sra3.reset_offsets(true);
    EXPECT_EQ(sra3.front, ArchivePair(24, 9));
    EXPECT_EQ(sra3.back, ArchivePair(24, 9));
    EXPECT_EQ(sra3.time_stamp, 0);
    sra3.reset_offsets(false);
    EXPECT_EQ(sra3.front, ArchivePair(23, 0));

    // Letter has the same defaults with and without the expanded flag on this model, so
    // reset_offsets must leave the record alone, including its own offsets and the stamp of 99.
    const PageAlignment letter(L"Tray1", L"Plain", L"Letter", 1, 2, 3, 4, 99);
    PageAlignment reset = letter;
    reset.reset_offsets(true);
    EXPECT_TRUE(reset.equals(letter));

    // The second model becomes active while the first is still in scope. The two objects are
    // destroyed in reverse order, so the nesting unwinds properly.
    ScopedPressModel didav(didav_dud_11x0_model());
    PageAlignment extra(L"Tray1", L"Plain", L"TabloidExtra", 1, 2, 3, 4, 99);
    extra.reset_offsets(false);
    EXPECT_EQ(extra.time_stamp, 99) << "the DUD's defaults never depend on the variant";
}

// compare has three outcomes: 0 for equal records, -1 for records that differ while both hold
// default offsets, and 1 when they differ and one is aligned. So 7, 20 against the default 6, 24
// gives 1, while a differing stamp alone gives -1.
TEST(PageAlignmentTest, CompareAndEquals) {
    ScopedPressModel model(didav_dud_11x0_model());
    const PageAlignment tray1(L"Tray1", L"Plain", L"Letter", false);
    const PageAlignment tray2(L"Tray2", L"Plain", L"Letter", false);
    PageAlignment aligned = tray1;
    aligned.front = {7, 20};
    aligned.time_stamp = 5;
    PageAlignment stamped = tray1;
    stamped.time_stamp = 5;

    const struct {
        const char* name;
        const PageAlignment& a;
        const PageAlignment& b;
        int32_t compare;
    } cases[] = {
        {"identical", tray1, tray1, 0},
        {"different trays, both default", tray1, tray2, -1},
        {"one aligned", tray1, aligned, 1},
        {"only the stamp differs, both default", tray1, stamped, -1},
        {"aligned against itself", aligned, aligned, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a.compare(c.b, false), c.compare);
        // equals must agree with compare: it is true exactly where compare returns 0, so the
        // harmless difference of -1 still counts as unequal.
        EXPECT_EQ(c.a.equals(c.b), c.compare == 0);
    }
    // Tray names are compared with regard to case.
    EXPECT_FALSE(tray1.equals(PageAlignment(L"tray1", L"Plain", L"Letter", false)));
    EXPECT_FALSE(aligned.is_default(false));
}

TEST(PageAlignmentTest, StoredFormGoldenAndRoundTrip) {
    // Each number differs from the others so that swapped fields show up, and -2 checks that the
    // sign survives as FE FF FF FF. The s suffix keeps embedded zero bytes, and the literals are
    // split after \0 so that a following digit is not read as part of an octal escape.
    const PageAlignment record(L"T1", L"M", L"A4", 1, -2, 3, 4, 0x01020304);
    // Little-endian writer: the byte-order word, then per the archive form
    // three strings (32-bit count, UTF-16 units), the stamp, two pairs.
    const std::string expected = "\x01\x02\x03\x04"s // byte-order word
                                 "\x02\0\0\0"
                                 "T\0"
                                 "1\0"s // tray
                                 "\x01\0\0\0"
                                 "M\0"s // media type
                                 "\x02\0\0\0"
                                 "A\0"
                                 "4\0"s              // page size
                                 "\x04\x03\x02\x01"s // time stamp
                                 "\x01\0\0\0"
                                 "\xFE\xFF\xFF\xFF"s // front
                                 "\x03\0\0\0"
                                 "\x04\0\0\0"s; // back
    const std::string bytes = written(record);
    EXPECT_EQ(test_support::first_difference(expected, bytes), "");
    EXPECT_TRUE(read_back(bytes).equals(record));

    // The same record from a big-endian writer. The first word arrives as 04 03 02 01, which tells
    // the reader to swap the 32-bit numbers and the UTF-16 units alike.
    std::string other_order = "\x04\x03\x02\x01"s
                              "\0\0\0\x02"
                              "\0T\0"
                              "1"s
                              "\0\0\0\x01"
                              "\0M"s
                              "\0\0\0\x02"
                              "\0A\0"
                              "4"s
                              "\x01\x02\x03\x04"s
                              "\0\0\0\x01"
                              "\xFF\xFF\xFF\xFE"s
                              "\0\0\0\x03"
                              "\0\0\0\x04"s;
    EXPECT_TRUE(read_back(other_order).equals(record));
}

// A PPD that knows only the page sizes it is given.
class KnownSizes : public StdPPDInfo {
public:
    explicit KnownSizes(std::set<std::string> sizes) : sizes_(std::move(sizes)) {}
    // The lookup reports an unknown size as -1, and matching is exact, including case and the
    // .Transverse suffix.
    int32_t FindPageSize(const char* name) override { return sizes_.count(name) != 0 ? 1 : -1; }

private:
    std::set<std::string> sizes_;
};

TEST(PageSizeAlternativesTest, SubstituteWhatThePPDKnows) {
    // Modes 1 and 2 look in opposite directions, and other modes return the request unchanged. In
    // mode 1, A4 becomes Letter if the PPD knows it, otherwise Letter.Transverse, otherwise it
    // stays A4. A size that is in no row is also returned as it came.
    const struct {
        const char* name;
        std::set<std::string> known;
        std::string requested;
        int32_t mode;
        std::string expected;
    } cases[] = {
        {"first alternative", {"Letter", "Letter.Transverse"}, "A4", 1, "Letter"},
        {"second alternative", {"Letter.Transverse"}, "A4", 1, "Letter.Transverse"},
        {"neither known", {"A3"}, "A4", 1, "A4"},
        {"mode 0", {"Letter"}, "A4", 0, "A4"},
        {"mode 3", {"Letter"}, "A4", 3, "A4"},
        {"other direction",
         {"SRA3", "SRA3.Transverse"},
         "TabloidExtra.Transverse",
         2,
         "SRA3.Transverse"},
        {"wrong table for the size", {"A4"}, "Letter", 1, "Letter"},
        {"in no row", {"Letter", "A4"}, "B5", 1, "B5"},
        {"in no row, mode 2", {"Letter", "A4"}, "B5", 2, "B5"},
        {"exact names only", {"Letter"}, "a4", 1, "a4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The object is reference counted, so it is created with new and given up through Release,
        // not delete, once the substitution is done.
        auto* ppd = new HvObject<KnownSizes>(c.known);
        EXPECT_EQ(substitute_page_size(c.requested, *ppd, c.mode), c.expected);
        ppd->Release();
    }
    // The last argument limits how many rows are searched. The size sits in row 3, so a search of
    // 6 rows finds it, while a search of 3 rows covers 0 to 2 and returns -1.
    EXPECT_EQ(find_page_size_row("A3.Transverse", metric_to_us_page_sizes, 6), 3);
    EXPECT_EQ(find_page_size_row("A3.Transverse", metric_to_us_page_sizes, 3), -1);
}

// The base name ends before the dot; a name without a suffix and an empty name come back
// unchanged.
TEST(PageSizeAlternativesTest, BaseName) {
    EXPECT_EQ(page_size_base_name(L"A3.Transverse"), L"A3");
    EXPECT_EQ(page_size_base_name(L"Letter"), L"Letter");
    EXPECT_EQ(page_size_base_name(L""), L"");
}

} // namespace
