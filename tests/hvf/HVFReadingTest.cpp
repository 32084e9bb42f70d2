// Reading page files back: the print side's per-page view (TIFFUtil) with its
// resolution rules and strip tables, and the reader of files submitted as
// jobs (HVFFileReader).
#include "hvf/HVFFileReader.h"
#include "hvf/TIFFFile.h"
#include "hvf/TIFFUtil.h"

#include "foundation/TextCatalogue.h"
#include "hvf/HvfFixture.h"
#include "hvf/TiffBytes.h"

#include <cmath>

namespace {

using hvf_test::error_of;
using hvf_test::TiffBytes;

// A page IFD of 7 x 5 pixels: resolutions x and y (numerator, denominator)
// at 8 and 16, unit when not 0, strip tables of the given sizes.
std::string page(uint16_t unit, uint32_t xn, uint32_t xd, uint32_t yn, uint32_t yd,
                 uint32_t offsets = 1, uint32_t counts = 1, bool size = true) {
    // Layout: 8 header bytes, the x fraction at 8, the y fraction at 16 and the IFD at 24, which
    // is why the header names 24 and tags 282 and 283 point at 8 and 16.
    TiffBytes b;
    // Must equal the number of entries written below: 273, 279, 282 and 283 are there in all
    // cases, 256 and 257 come with size, 296 with a unit. A full page has 7.
    const uint16_t entries = uint16_t((size ? 2 : 0) + 4 + (unit != 0 ? 1 : 0));
    b.header("ii", 66, 24).u32(xn).u32(xd).u32(yn).u32(yd);
    b.count(entries);
    if (size)
        b.long_entry(256, 4, 1, 7).long_entry(257, 4, 1, 5);
    // Strip tables of one or two entries hold their values inside.
    b.entry(273, 3, offsets, std::string(offsets * 2, '\0'));
    b.entry(279, 3, counts, std::string(counts * 2, '\0'));
    b.long_entry(282, 5, 1, 8).long_entry(283, 5, 1, 16);
    if (unit != 0)
        b.short_entry(296, unit);
    return b.next(0).str();
}

// One page file with either the values expected from it or the message it must fail with. x and y
// are expected in dots per inch, and unit_given is the expected return value of get_resolution.
struct ResolutionCase {
    const char* name;
    std::string file;
    double x;
    double y;
    bool unit_given;
    // Tested for being empty or not, to tell a failing case from a good one. The text compared is
    // built from error_id and argument.
    std::wstring error; // with the prefix of the file name
    uint32_t error_id;
    std::wstring argument;
};

class TIFFUtilTest : public hvf_test::HvfFixture {
protected:
    // The message is nested: text 0x60001 wraps the file name, and the result is the first
    // argument of the text error_id. The offending value follows as second argument when the case
    // has one, such as the unit 5.
    std::wstring expected_error(const ResolutionCase& c, const std::wstring& file) {
        const std::wstring prefix = format_text1(0x60001, file);
        return c.argument.empty() ? format_text1(c.error_id, prefix)
                                  : format_text2(c.error_id, prefix, c.argument);
    }
};

TEST_F(TIFFUtilTest, ResolutionsReadInDotsPerInchByTheirUnit) {
    // Worked values: 1181100 / 10000 = 118.11 per centimetre, times 2.54 gives 299.9994, within
    // the tolerance of 1e-3. With unit 1 just the ratio counts: 600 to 300 is scaled so that x is
    // 300, which makes y 150 and the result false.
    const std::vector<ResolutionCase> cases = {
        {"inch", page(2, 3000000, 10000, 6000000, 10000), 300, 600, true, L"", 0, L""},
        {"no unit tag means inch", page(0, 300, 1, 300, 1), 300, 300, true, L"", 0, L""},
        {"118.11 dots per centimetre", page(3, 1181100, 10000, 1181100, 10000), 300, 300, true, L"",
         0, L""},
        {"no unit: x becomes 300", page(1, 600, 1, 300, 1), 300, 150, false, L"", 0, L""},
        {"an unknown unit", page(5, 300, 1, 300, 1), 0, 0, true, L"x", 0x6000D, L"5"},
        {"x with denominator 0", page(2, 300, 0, 300, 1), 0, 0, true, L"x", 0x6000B, L""},
        {"y of 0", page(2, 300, 1, 0, 1), 0, 0, true, L"x", 0x6000C, L""},
    };
    for (const ResolutionCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring file = write("page.hvf", c.file);
        TIFFFile tiff;
        tiff.open(file, false, true);
        // The name given here, not the path the file was opened by, is what the messages must
        // show.
        TIFFUtil util(&tiff, L"page.hvf");
        double x = 0, y = 0;
        if (!c.error.empty()) {
            EXPECT_EQ(error_of<osl_runtime_error>([&] { util.get_resolution(0, x, y); }),
                      expected_error(c, L"page.hvf"));
            continue;
        }
        EXPECT_EQ(util.get_resolution(0, x, y), c.unit_given);
        EXPECT_NEAR(x, c.x, 1e-3);
        EXPECT_NEAR(y, c.y, 1e-3);
        int32_t width = 0, length = 0;
        // Starts as the opposite of the expected value, so the check below fails if
        // get_page_geometry leaves it untouched.
        bool unit_given = !c.unit_given;
        util.get_page_geometry(0, width, length, unit_given, x, y);
        EXPECT_EQ(width, 7);
        EXPECT_EQ(length, 5);
        EXPECT_EQ(unit_given, c.unit_given);
    }
}

TEST_F(TIFFUtilTest, MissingTagsNameTheFile) {
    TIFFFile tiff;
    // The last argument leaves out tags 256 and 257, so the resolution is there and the size is
    // not.
    tiff.open(write("no size.hvf", page(2, 300, 1, 300, 1, 1, 1, false)), false, true);
    TIFFUtil util(&tiff, L"no size.hvf");
    int32_t width = 0, length = 0;
    EXPECT_EQ(error_of<osl_runtime_error>([&] { util.get_size(0, width, length); }),
              format_text1(0x60003, format_text1(0x60001, L"no size.hvf")));
    tiff.close();

    // A first IFD offset of 0 means a file with no pages. The same TIFFFile is used again, so it
    // is closed before each new open.
    tiff.open(write("none.hvf", TiffBytes().header("ii", 66, 0).str()), false, true);
    TIFFUtil empty(&tiff, L"none.hvf");
    bool unit = false;
    double x = 0, y = 0;
    EXPECT_EQ(
        error_of<osl_runtime_error>([&] { empty.get_page_geometry(0, width, length, unit, x, y); }),
        format_text1(0x60002, format_text1(0x60001, L"none.hvf")));
    tiff.close();

    TiffBytes b;
    // An IFD with strip offsets and no tag 279. The lengths are not checked in this call, yet the
    // missing table is still an error, and its prefix is text 0x6000E instead of 0x60001.
    b.header("ii", 66, 8).count(1).long_entry(273, 4, 1, 0).next(0);
    tiff.open(write("no counts.hvf", b.str()), false, true);
    TIFFUtil strips(&tiff, L"no counts.hvf");
    uint32_t rows = 0, offsets = 0, counts = 0;
    EXPECT_EQ(error_of<osl_runtime_error>(
                  [&] { strips.get_strip_info(0, rows, offsets, counts, false); }),
              format_text1(0x60006, format_text1(0x6000E, L"no counts.hvf")));
}

TEST_F(TIFFUtilTest, StripTablesOfDifferentLengthsAreAnErrorOnlyWhenChecked) {
    TIFFFile tiff;
    // Two strip offsets against one byte count, all of them zero.
    tiff.open(write("tables.hvf", page(2, 300, 1, 300, 1, 2, 1)), false, true);
    TIFFUtil util(&tiff, L"tables.hvf");
    uint32_t rows = 0, offsets = 0, counts = 0;
    util.get_strip_info(0, rows, offsets, counts, false);
    EXPECT_EQ(rows, 0xFFFFFFFFu) << "no RowsPerStrip tag";
    EXPECT_EQ(offsets, 2u);
    EXPECT_EQ(counts, 1u);
    std::vector<uint32_t> offset_table, count_table;
    // Each table is read with its own length, so two offsets and one count come back without
    // complaint. The mismatch is reported by get_strip_info when its last argument is true, with
    // both lengths in the message.
    util.get_strip_tables(0, offsets, offset_table, counts, count_table);
    EXPECT_EQ(offset_table, (std::vector<uint32_t>{0, 0}));
    EXPECT_EQ(count_table, (std::vector<uint32_t>{0}));
    EXPECT_EQ(
        error_of<osl_runtime_error>([&] { util.get_strip_info(0, rows, offsets, counts, true); }),
        format_text3(0x60007, format_text1(0x6000E, L"tables.hvf"), L"2", L"1"));
}

TEST_F(TIFFUtilTest, AStripOutsideTheFileIsRefusedWithItsTables) {
    TiffBytes b;
    // The IFD at 8 takes 2 + 2 * 12 + 4 bytes, so the file ends at 38. The strip starts inside it
    // at 30, but its 1000 bytes would run to 1030.
    b.header("ii", 66, 8).count(2).long_entry(273, 4, 1, 30).long_entry(279, 4, 1, 1000).next(0);
    TIFFFile tiff;
    tiff.open(write("far.hvf", b.str()), false, true);
    TIFFUtil util(&tiff, L"far.hvf");
    std::vector<uint32_t> offset_table, count_table;
    EXPECT_EQ(error_of<osl_runtime_error>(
                  [&] { util.get_strip_tables(0, 1, offset_table, 1, count_table); }),
              get_text(0x60015));
}

class HVFFileReaderTest : public hvf_test::HvfFixture {};

TEST_F(HVFFileReaderTest, ReadsThePageOfAFileWithThePrivateHeaderOnly) {
    const std::wstring file = write("page.hvf", page(3, 1181100, 10000, 590550, 10000));
    HVFFileReader reader(file);
    int32_t width = 0, length = 0;
    reader.get_size(width, length);
    EXPECT_EQ(width, 7);
    double x = 0, y = 0;
    // The return value is the unit as stored, 3 for centimetres, while x and y are already
    // converted to inches: 59.055 * 2.54 is about 150.
    EXPECT_EQ(reader.get_resolution(x, y), 3);
    EXPECT_NEAR(x, 300.0, 1e-3);
    EXPECT_NEAR(y, 150.0, 1e-3);
    // Holds one byte beforehand, so that the empty block below shows the call cleared it.
    std::vector<uint8_t> block = {1};
    EXPECT_TRUE(reader.get_compression_data(block)) << "no printer compression, no block";
    EXPECT_TRUE(block.empty());
    // A missing text tag gives an empty string; a missing settings block, below, is an error.
    EXPECT_EQ(reader.get_text(32771), L"");
    const std::wstring prefix = format_text1(0x6000E, file);
    EXPECT_EQ(error_of<osl_runtime_error>([&] { reader.get_settings_block(block); }),
              format_text1(0x80001, prefix));

    // Stricter than TIFFUtil, which takes a missing unit tag for inches: here the resolution
    // cannot be read without it.
    const std::wstring no_unit = write("no unit.hvf", page(0, 300, 1, 300, 1));
    HVFFileReader without_unit(no_unit);
    EXPECT_EQ(error_of<osl_runtime_error>([&] { without_unit.get_resolution(x, y); }),
              format_text1(0x6000A, format_text1(0x6000E, no_unit)));

    std::string standard = page(2, 300, 1, 300, 1);
    // Turns the header into that of a standard little-endian TIFF and leaves the rest as it was.
    // The explicit length 4 keeps the zero byte in the string.
    standard.replace(0, 4, std::string("II\x2A\0", 4));
    EXPECT_EQ(error_of<osl_runtime_error>([&] { HVFFileReader(write("standard.tif", standard)); }),
              get_text(0x60011));
    EXPECT_EQ(error_of<osl_runtime_error>([&] {
                  HVFFileReader(write("empty.hvf", TiffBytes().header("ii", 66, 0).str()));
              }),
              format_text1(0x60002, format_text1(0x6000E, path("empty.hvf"))));
}

TEST_F(HVFFileReaderTest, APrinterCompressionWithoutItsDataIsReported) {
    TiffBytes b;
    // Tag 32774 names a printer compression, but no tag with its data follows. A file without the
    // name gives true and an empty block; this one must give false.
    b.header("ii", 66, 8).count(1).entry(32774, 2, 2, std::string("X\0", 2)).next(0);
    HVFFileReader reader(write("named.hvf", b.str()));
    std::vector<uint8_t> block;
    EXPECT_FALSE(reader.get_compression_data(block));
}

} // namespace
