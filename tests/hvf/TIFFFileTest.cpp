// The TIFF container: written files byte for byte, files of both byte orders
// read back, and the errors of bad headers, misuse and damaged files.
#include "hvf/TIFFFile.h"

#include "foundation/StringConversion.h"
#include "foundation/TextCatalogue.h"
#include "hvf/HvfFixture.h"
#include "hvf/TiffBytes.h"
#include "support/ByteDiff.h"

#include <cstring>

namespace {

using hvf_test::error_of;
using hvf_test::TiffBytes;
using test_support::first_difference;

// Checks TIFFFile in both directions against bytes that TiffBytes spells out by hand. Written
// files are compared whole with a golden string, so the offsets in these strings follow from the
// order of the add_tag and write_data calls. Files for reading are built by hand in either byte
// order, written to the fixture's folder and opened. Misuse by the caller is expected as
// osl_logic_error and damage in a file as osl_runtime_error, whose texts come from the catalogue.
// Numbers in the comments beside the builders are file offsets.
class TIFFFileTest : public hvf_test::HvfFixture {};

// Two IFDs with values of every size class; the tags come out of order.
void write_sample(TIFFFile& file) {
    // Eight bytes, the NUL included, do not fit an entry's 4-byte field, so they go to the file at
    // once, at offset 8.
    file.add_tag(0, 305, tiff_ascii, 8, "Varonyx");
    const uint16_t shorts[2] = {7, 8};
    file.add_tag(0, 256, tiff_short, 2, shorts);
    const uint32_t nine = 9;
    file.add_tag(0, 257, tiff_long, 1, &nine);
    const char16_t hi[2] = {u'H', u'i'};
    // Two 16-bit units make exactly four bytes, so this text stays in its entry although it has no
    // NUL.
    file.add_tag(0, 333, tiff_wide_alias, 2, hi);
    const uint8_t bytes[5] = {1, 2, 3, 4, 5};
    file.add_tag(0, 259, tiff_byte, 5, bytes);
    const uint32_t three = 3;
    file.add_tag(1, 256, tiff_long, 1, &three);
    // The data follows the values stored so far: 8 for the header, 8 for the text and 5 for the
    // bytes give 21. Moving this call before an add_tag with a long value would change the offsets
    // in sample_bytes.
    EXPECT_EQ(file.write_data(3, "ABC"), 21u);
}

// What write_sample leaves, from the layout tables.
std::string sample_bytes(const char* mark, uint16_t magic) {
    TiffBytes b;
    // 42 is where IFD 0 starts: IFD 1 at 24 takes 2 bytes of count, one entry of 12 and 4 bytes of
    // link, 18 in all. That it equals the standard magic number is chance.
    b.header(mark, magic, 42);
    b.raw(std::string("Varonyx\0", 8));            // 8: the ASCII value
    b.raw(std::string("\x01\x02\x03\x04\x05", 5)); // 16: the BYTE values
    b.raw("ABC");                                  // 21: data
    b.count(1).long_entry(256, 4, 1, 3).next(0);   // 24: IFD 1, written first
    b.count(5)                                     // 42: IFD 0, sorted
        .entry(256, 3, 2, b.n16(7) + b.n16(8))
        .long_entry(257, 4, 1, 9)
        .long_entry(259, 1, 5, 16)
        .long_entry(305, 2, 8, 8)
        .entry(333, 0x7FFF, 2, b.n16('H') + b.n16('i'))
        .next(24);
    return b.str();
}

TEST_F(TIFFFileTest, AWrittenFileHasItsValuesInWriteOrderAndItsIFDsLastFirst) {
    // The two headers differ in mark and magic number alone; the rest of the bytes must be the
    // same.
    for (const bool variant : {false, true}) {
        SCOPED_TRACE(variant ? "private variant" : "standard header");
        const std::string name = variant ? "variant.tif" : "standard.tif";
        TIFFFile file;
        file.open(path(name), true, variant);
        write_sample(file);
        file.close();
        EXPECT_FALSE(file.is_open());
        EXPECT_EQ(
            first_difference(variant ? sample_bytes("ii", 66) : sample_bytes("II", 42), read(name)),
            "");
    }
}

TEST_F(TIFFFileTest, AFileClosedAtOnceIsItsHeaderAlone) {
    TIFFFile file;
    file.open(path("empty.tif"), true, true);
    file.close();
    // Without a tag there is no IFD, so the header's first offset is 0, the end of the chain.
    EXPECT_EQ(first_difference(TiffBytes().header("ii", 66, 0).str(), read("empty.tif")), "");
}

TEST_F(TIFFFileTest, ATagOfALaterIFDMakesEmptyIFDsBeforeIt) {
    TIFFFile file;
    file.open(path("third.tif"), true, false);
    const uint32_t one = 1;
    // Naming IFD 3 first makes IFDs 0 to 2 as well, each an empty one of 6 bytes: a zero count and
    // a link.
    file.add_tag(3, 256, tiff_long, 1, &one);
    file.close();
    TiffBytes b;
    b.header("II", 42, 38);
    b.count(1).long_entry(256, 4, 1, 1).next(0); // 8: IFD 3
    b.count(0).next(8);                          // 26: IFD 2
    b.count(0).next(26);                         // 32: IFD 1
    b.count(0).next(32);                         // 38: IFD 0
    EXPECT_EQ(first_difference(b.str(), read("third.tif")), "");

    // The same object opens again after close, now for reading, and must walk the chain from 38
    // back to 8 to number the IFDs as they were written.
    file.open(path("third.tif"), false, false);
    EXPECT_EQ(file.ifd_count(), 4u);
    EXPECT_FALSE(file.find_tag(1, 256, nullptr, nullptr, nullptr));
    uint32_t value = 0;
    EXPECT_TRUE(file.get_long_tag(3, 256, 1, &value));
    EXPECT_EQ(value, 1u);
    // Four IFDs have the numbers 0 to 3. A number outside them throws, while a missing tag in an
    // IFD that exists returns false, as for IFD 1 above.
    EXPECT_EQ(error_of<osl_logic_error>([&] { file.find_tag(4, 256, nullptr, nullptr, nullptr); }),
              L"IFD out of range.");
}

TEST_F(TIFFFileTest, ValuesOfFourBytesStayInTheirEntryAndLongerOnesGoToTheFile) {
    TIFFFile file;
    file.open(path("sizes.tif"), true, false);
    const uint8_t bytes[5] = {1, 2, 3, 4, 5};
    file.add_tag(0, 300, tiff_byte, 4, bytes);
    file.add_tag(0, 301, tiff_byte, 5, bytes);
    const uint16_t shorts[2] = {0x0102, 0x0304};
    file.add_tag(0, 302, tiff_short, 2, shorts);
    uint16_t type = 0;
    uint32_t count = 0, value = 0;
    ASSERT_TRUE(file.find_tag(0, 300, &type, &count, &value));
    // The bytes 1, 2, 3, 4 read as one little-endian number, so the first byte is the lowest.
    EXPECT_EQ(value, 0x04030201u) << "in the entry";
    ASSERT_TRUE(file.find_tag(0, 301, &type, &count, &value));
    EXPECT_EQ(value, 8u) << "at the file's first free offset";
    ASSERT_TRUE(file.find_tag(0, 302, &type, &count, &value));
    EXPECT_EQ(type, tiff_short);
    // Each SHORT keeps its own byte order: 02 01 04 03 in the entry, which reads as 0x03040102.
    EXPECT_EQ(value, 0x03040102u);

    EXPECT_EQ(error_of<osl_logic_error>([&] { file.add_tag(0, 300, tiff_long, 1, &value); }),
              L"Duplicate TIFF tags");
    // A null pointer leaves out a result that the caller does not want.
    ASSERT_TRUE(file.find_tag(0, 300, &type, &count, nullptr));
    EXPECT_EQ(type, tiff_byte) << "the first one is kept";
    EXPECT_EQ(error_of<osl_logic_error>([&] { file.add_tag(0, 303, 13, 1, &value); }),
              L"Invalid TIFF field type.");
    EXPECT_EQ(error_of<osl_logic_error>([&] { file.open(path("other.tif"), true, false); }),
              L"TIFF file already open.");
}

// One IFD of the sample values in either byte order: a SHORT and a LONG in
// their entries, a RATIONAL, LONGs and a DOUBLE elsewhere, wide text inside.
std::string values_file(bool big) {
    TiffBytes b(big);
    // The IFD starts after four blocks of 8 bytes: 8 + 3 * 8 = 32.
    b.header(big ? "MM" : "II", 42, 32);
    b.u32(3000000).u32(10000); // 8: RATIONAL
    b.u32(100).u32(200);       // 16: two LONGs
    b.raw(big ? std::string("\x3F\xF8\0\0\0\0\0\0", 8)
              : std::string("\0\0\0\0\0\0\xF8\x3F", 8)); // 24: 1.5
    b.count(6)
        .entry(256, 3, 1, b.n16(300))
        .long_entry(257, 4, 1, 70000)
        .long_entry(273, 4, 2, 16)
        .long_entry(282, 5, 1, 8)
        .entry(333, 0x7FFF, 2, b.n16('O') + b.n16('k'))
        .long_entry(400, 12, 1, 24)
        .next(0);
    return b.str();
}

TEST_F(TIFFFileTest, BothByteOrdersReadAsTheSameValues) {
    for (const bool big : {false, true}) {
        SCOPED_TRACE(big ? "MM" : "II");
        TIFFFile file;
        file.open(write("values.tif", values_file(big)), false, false);
        // This expectation holds on a little-endian machine, where a file marked MM is the one to
        // be swapped.
        EXPECT_EQ(file.is_byte_swapped(), big);
        uint32_t longs[2] = {};
        uint16_t short_value = 0;
        ASSERT_TRUE(file.get_short_tag(0, 256, 1, &short_value));
        EXPECT_EQ(short_value, 300);
        ASSERT_TRUE(file.get_long_tag(0, 256, 1, longs));
        EXPECT_EQ(longs[0], 300u) << "a SHORT widens to a LONG";
        ASSERT_TRUE(file.get_long_tag(0, 257, 1, longs));
        EXPECT_EQ(longs[0], 70000u);
        ASSERT_TRUE(file.get_long_tag(0, 273, 2, longs));
        EXPECT_EQ(longs[0], 100u);
        EXPECT_EQ(longs[1], 200u);
        // One RATIONAL is two LONGs, numerator and denominator, so a count of 1 fills both
        // elements of the buffer.
        ASSERT_TRUE(file.get_rational_tag(0, 282, 1, longs));
        EXPECT_EQ(longs[0], 3000000u);
        EXPECT_EQ(longs[1], 10000u);
        wchar_t text[3] = {};
        ASSERT_TRUE(file.get_wide_tag(0, 333, 3, text));
        EXPECT_EQ(std::wstring(text), L"Ok");
        double number = 0.0;
        ASSERT_TRUE(file.get_tag(0, 400, 1, tiff_double, 8, &number));
        EXPECT_EQ(number, 1.5);
        EXPECT_FALSE(file.get_long_tag(0, 999, 1, longs));

        // The conversion works one way: a LONG is not narrowed to a SHORT, even where its value
        // might fit. The text names the wanted type 3 and the found type 4.
        EXPECT_EQ(error_of<osl_runtime_error>([&] { file.get_short_tag(0, 257, 1, &short_value); }),
                  format_text2(0x60013, L"3", L"4"));
        // The tag holds two values and the buffer one. The call throws instead of returning the
        // first value alone.
        EXPECT_EQ(error_of<osl_logic_error>([&] { file.get_long_tag(0, 273, 1, longs); }),
                  L"TIFF value buffer too small");
    }
}

TEST_F(TIFFFileTest, AValueOfNoElementsReadsAsNothingInEveryType) {
    for (const bool big : {false, true}) {
        SCOPED_TRACE(big ? "MM" : "II");
        TiffBytes b(big);
        b.header(big ? "MM" : "II", 42, 8).count(3);
        // With a count of 0 the field has no meaning. The DOUBLE's 0xFFFFFFFF would lie outside
        // the file, so it must not be checked or followed as an offset.
        b.long_entry(300, 3, 0, 0)
            .long_entry(301, 0x7FFF, 0, 0)
            .long_entry(302, 12, 0, 0xFFFFFFFF)
            .next(0);
        TIFFFile file;
        file.open(write("empty values.tif", b.str()), false, false);
        uint16_t short_value = 7;
        EXPECT_TRUE(file.get_short_tag(0, 300, 1, &short_value));
        // The starting values 7 and 2.0 show that a number's buffer is left untouched, although
        // the call returns true.
        EXPECT_EQ(short_value, 7);
        char narrow_text[2] = {'x', 'x'};
        EXPECT_TRUE(file.get_tag(0, 301, 2, tiff_ascii, 1, narrow_text));
        // A text is different: it still gets its NUL, so the caller can use the buffer as an empty
        // string.
        EXPECT_EQ(narrow_text[0], '\0');
        double number = 2.0;
        EXPECT_TRUE(file.get_tag(0, 302, 1, tiff_double, 8, &number));
        EXPECT_EQ(number, 2.0);
    }
}

TEST_F(TIFFFileTest, TextsConvertBetweenNarrowAndWide) {
    TIFFFile file;
    file.open(path("texts.tif"), true, false);
    file.add_tag(0, 305, tiff_ascii, 6, "Press");
    const char16_t units[4] = {u'I', u'n', u'k', 0};
    // Four units with the NUL take 8 bytes, so this text lies outside its entry, unlike the
    // two-unit ones above.
    file.add_tag(0, 333, tiff_wide, 4, units);
    file.close();
    file.open(path("texts.tif"), false, false);
    wchar_t wide[8] = {};
    ASSERT_TRUE(file.get_wide_tag(0, 305, 8, wide));
    EXPECT_EQ(std::wstring(wide), L"Press");
    char narrow_text[8] = {};
    ASSERT_TRUE(file.get_tag(0, 333, 8, tiff_ascii, 1, narrow_text));
    EXPECT_EQ(std::string(narrow_text), "Ink");
}

// One damaged or mismatched file, how it is opened and the error it must give; the arguments fill
// the gaps of the catalogue text, in order.
struct BadFile {
    const char* name;
    std::string bytes;
    bool ask_variant;
    uint32_t text_id;
    std::vector<std::wstring> arguments;
};

// The number of arguments picks the formatter. Rows hold at most two; a third would be ignored
// here without notice.
std::wstring expected_text(const BadFile& row) {
    switch (row.arguments.size()) {
    case 0:
        return get_text(row.text_id);
    case 1:
        return format_text1(row.text_id, row.arguments[0]);
    default:
        return format_text2(row.text_id, row.arguments[0], row.arguments[1]);
    }
}

std::vector<BadFile> bad_files() {
    return {
        {"marks differ", TiffBytes().header("IM", 42, 0).str(), false, 0x60010, {L"73", L"77"}},
        {"unknown mark", TiffBytes().header("XX", 42, 0).str(), false, 0x60010, {L"88", L"88"}},
        {"empty file", "", false, 0x60010, {L"0", L"0"}},
        {"standard asked as variant", TiffBytes().header("II", 42, 0).str(), true, 0x60011, {}},
        {"variant asked as standard", TiffBytes().header("ii", 66, 0).str(), false, 0x60011, {}},
        {"wrong magic", TiffBytes().header("II", 43, 0).str(), false, 0x60012, {L"43"}},
        {"variant with the standard magic",
         TiffBytes().header("mm", 42, 0).str(),
         true,
         0x60012,
         {L"10752"}},
        {"header cut short", std::string("II\x2A\0\x08", 5), false, 0x60015, {}},
        {"IFD past the end", TiffBytes().header("II", 42, 100).str(), false, 0x60015, {}},
        {"IFD that points at itself",
         TiffBytes().header("II", 42, 8).count(0).next(8).str(),
         false,
         0x60015,
         {}},
        {"two IFDs in a loop",
         TiffBytes().header("II", 42, 8).count(0).next(14).count(0).next(8).str(),
         false,
         0x60015,
         {}},
        {"entries past the end",
         TiffBytes().header("II", 42, 8).count(40).next(0).str(),
         false,
         0x60015,
         {}},
    };
}

TEST_F(TIFFFileTest, BadHeadersAndDamagedChainsAreRefusedAndLeaveTheFileClosed) {
    for (const BadFile& row : bad_files()) {
        SCOPED_TRACE(row.name);
        TIFFFile file;
        EXPECT_EQ(error_of<osl_runtime_error>(
                      [&] { file.open(write("bad.tif", row.bytes), false, row.ask_variant); }),
                  expected_text(row));
        EXPECT_FALSE(file.is_open());
        // A failed open must leave no state behind that would make the next one throw as already
        // open.
        file.open(write("good.tif", TiffBytes().header("II", 42, 0).str()), false, false);
        EXPECT_TRUE(file.is_open()) << "the object opens again";
    }
}

TEST_F(TIFFFileTest, ValuesAndStripsOutsideTheFileAreRefusedBeforeTheyAreRead) {
    TiffBytes b;
    b.header("II", 42, 8)
        .count(2)
        .long_entry(273, 4, 1000, 20) // 4000 bytes at 20 in a file of 38
        .long_entry(279, 4, 2, 0xFFFFFFFC)
        .next(0);
    TIFFFile file;
    // Opening succeeds: the IFD itself is whole, and the bad offsets come to light when a value is
    // asked for.
    file.open(write("outside.tif", b.str()), false, false);
    const std::wstring damaged = get_text(0x60015);
    // Room for twice the 1000 values the tag claims, so that the error comes from the file's size
    // and not from a buffer too small.
    std::vector<uint32_t> values(2000);
    // The count alone is refused too, so no caller sizes a buffer by a number the file cannot
    // back.
    EXPECT_EQ(error_of<osl_runtime_error>([&] { file.get_count(0, 273); }), damaged);
    EXPECT_EQ(error_of<osl_runtime_error>([&] { file.get_long_tag(0, 273, 2000, values.data()); }),
              damaged);
    // Two LONGs at 0xFFFFFFFC end at 4 in 32-bit arithmetic, which would look like a place inside
    // the file.
    EXPECT_EQ(error_of<osl_runtime_error>([&] { file.get_long_tag(0, 279, 2, values.data()); }),
              damaged)
        << "an offset near 4 GB does not wrap around";
    uint8_t strip[16];
    EXPECT_EQ(error_of<osl_runtime_error>([&] { file.read_at(30, 16, strip); }), damaged);
    // Here the 32-bit sum would be 8, well inside the 38 bytes; the read above ends at 46, plainly
    // past them.
    EXPECT_EQ(error_of<osl_runtime_error>([&] { file.read_at(0xFFFFFFF8, 16, strip); }), damaged);
    file.read_at(34, 4, strip); // the last bytes: the next-IFD offset 0
    EXPECT_EQ(0, std::memcmp(strip, "\0\0\0\0", 4));
}

} // namespace
