// The typed layer of the profile I/O over an iccPortableIO held in memory
// (nothing opened), and over files where LUTs take their spaces from the
// header.
#include "colour/icc/iccProfileIO.h"

#include "GoldenBytes.h"
#include "LutTags.h"
#include "ProfileFiles.h"
#include "colour/icc/iccDescription.h"
#include "colour/icc/iccEioBuffer.h"
#include "colour/icc/iccHeader.h"
#include "colour/icc/iccLUT16.h"
#include "colour/icc/iccLUT16Unrolled.h"
#include "colour/icc/iccPortableIO.h"
#include "colour/icc/iccSequenceDesc.h"
#include "colour/icc/iccSignature.h"
#include "colour/icc/vcIccLutAtoBType.h"
#include "colour/icc/vcIccLutBtoAType.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <typeinfo>

using namespace colour_test;

namespace {

constexpr uint32_t sig = icc_signature("zzzz");
constexpr uint32_t cmyk = icc_signature("CMYK");
constexpr uint32_t lab = icc_signature("Lab ");
constexpr uint32_t gray = icc_signature("GRAY");

// Stores raw bytes, replacing what the signature held, so that malformed tags can be tried. A
// failed ASSERT here ends only this helper; the calling test goes on.
void put(iccProfileIO& io, uint32_t signature, const Bytes& data) {
    ASSERT_TRUE(io.put_tag_data(signature, data.data(), uint32_t(data.size())));
}

} // namespace

// A text tag is the type, four reserved bytes, the characters and a NUL. Reading accepts a tag
// without the NUL and takes the text to its end, but needs the first eight bytes and the right
// type.
TEST(IccProfileIOTyped, TextTags) {
    iccPortableIO io;
    ASSERT_TRUE(io.write_text(sig, "Proof"));
    const Bytes written = ByteBuilder().sig("text").u32(0).text("Proof").u8(0);
    EXPECT_TRUE(same_bytes(tag_data(io, sig), written));
    std::string text = "old";
    EXPECT_TRUE(io.read_text(sig, text));
    EXPECT_EQ(text, "Proof");

    const struct {
        const char* name;
        Bytes tag;
        bool ok;
        std::string text;
    } cases[] = {
        {"eight bytes", ByteBuilder().sig("text").u32(0), true, ""},
        {"no NUL", ByteBuilder().sig("text").u32(0).text("abc"), true, "abc"},
        {"shorter than eight", ByteBuilder().sig("text").u8(0), false, ""},
        {"other type", ByteBuilder().sig("desc").u32(0).text("abc"), false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        put(io, sig, c.tag);
        // Every case starts from "old", so a read that fails without clearing the string is
        // caught.
        text = "old";
        EXPECT_EQ(io.read_text(sig, text), c.ok);
        EXPECT_EQ(text, c.text);
    }
    EXPECT_FALSE(io.read_text(icc_signature("none"), text));
    EXPECT_EQ(text, "");
}

TEST(IccProfileIOTyped, DateTimeAndXyz) {
    iccPortableIO io;
    // Each field has a different value, so two that change places would show.
    const iccProfileIO::DateTime when = {2024, 2, 29, 23, 59, 58};
    ASSERT_TRUE(io.write_date_time(sig, when));
    EXPECT_TRUE(same_bytes(
        tag_data(io, sig),
        ByteBuilder().sig("dtim").u32(0).u16(2024).u16(2).u16(29).u16(23).u16(59).u16(58)));
    iccProfileIO::DateTime read = {};
    EXPECT_TRUE(io.read_date_time(sig, read));
    EXPECT_EQ(read, when);
    put(io, sig, ByteBuilder().sig("time").u32(0).u16(1).u16(2).u16(3).u16(4).u16(5).u16(6));
    EXPECT_FALSE(io.read_date_time(sig, read));
    // The wrong type makes the read fail, yet the fields are filled in all the same, so callers
    // have to check the result.
    EXPECT_EQ(read, (iccProfileIO::DateTime{1, 2, 3, 4, 5, 6}));

    // The values are percentages, stored as 16.16 fractions rounded to nearest: 96.42 becomes
    // 0.9642 * 65536 = 63189.8, or 0xF6D6.
    ASSERT_TRUE(io.write_xyz(sig, 96.42, 100, 82.49));
    EXPECT_TRUE(same_bytes(tag_data(io, sig),
                           ByteBuilder().sig("XYZ ").u32(0).u32(0xF6D6).u32(0x10000).u32(0xD32D)));
}

TEST(IccProfileIOTyped, ByteAndWordArrays) {
    iccPortableIO io;
    const Bytes bytes = {1, 2, 250};
    ASSERT_TRUE(io.write_uint8_array(sig, bytes));
    // Eight bytes of type and reserved field and three of data; the stored tag carries no padding.
    EXPECT_EQ(tag_data(io, sig).size(), 11u);
    std::vector<uint8_t> got;
    EXPECT_TRUE(io.read_uint8_array(sig, got));
    EXPECT_EQ(got, bytes);
    // A tag with no elements counts as a failure, and the caller's old contents are cleared.
    put(io, sig, ByteBuilder().sig("ui08").u32(0));
    EXPECT_FALSE(io.read_uint8_array(sig, got));
    EXPECT_TRUE(got.empty());

    // 4660 is 0x1234, whose two bytes differ, so a wrong byte order shows.
    const std::vector<uint16_t> words = {0, 65535, 4660};
    ASSERT_TRUE(io.write_uint16_array(sig, words));
    EXPECT_TRUE(same_bytes(tag_data(io, sig),
                           ByteBuilder().sig("ui16").u32(0).u16(0).u16(65535).u16(4660)));
    std::vector<uint16_t> got16;
    EXPECT_TRUE(io.read_uint16_array(sig, got16));
    EXPECT_EQ(got16, words);
    // As with dates, a wrong type gives false but the data is still decoded, here one word.
    put(io, sig, ByteBuilder().sig("ui08").u32(0).u16(7));
    EXPECT_FALSE(io.read_uint16_array(sig, got16));
    EXPECT_EQ(got16.size(), 1u);
}

TEST(IccProfileIOTyped, DescriptionsAndSequencesRoundTrip) {
    iccPortableIO io;
    iccDescription description;
    description.set_ascii("Proof stock");
    description.set_unicode(0x656E5553, L"Proof stock");
    ASSERT_TRUE(io.write_description(sig, description));
    // The pointer starts out null, so read_description has to make the object.
    std::unique_ptr<iccDescription> read;
    ASSERT_TRUE(io.read_description(sig, read));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->ascii_string(), "Proof stock");
    EXPECT_EQ(read->unicode_text(), L"Proof stock");

    iccSequenceDesc sequence;
    sequence.add_default_record();
    ASSERT_TRUE(io.write_sequence_desc(icc_signature("pseq"), sequence));
    // Reading into an existing sequence adds to it: one record here and one from the tag make two.
    std::unique_ptr<iccSequenceDesc> sequences = std::make_unique<iccSequenceDesc>();
    sequences->add_default_record();
    ASSERT_TRUE(io.read_sequence_desc(icc_signature("pseq"), sequences));
    EXPECT_EQ(sequences->count(), 2u); // appended

    std::unique_ptr<iccDescription> absent;
    EXPECT_FALSE(io.read_description(icc_signature("none"), absent));
    EXPECT_TRUE(absent); // made for the caller, kept
}

// Setting raw header bytes does not interpret them: the colour space is unknown until read_header
// parses them. Parsing also changes the stored copy, where the manufacturer field at offset 48
// goes from "osl " to four spaces.
TEST(IccProfileIOTyped, HeadersAreReadBackNormalised) {
    iccPortableIO io;
    Bytes header = header_bytes(0x02100000, "prtr", "CMYK", "Lab ");
    std::copy_n("osl ", 4, header.begin() + 48);
    ASSERT_TRUE(io.set_header_data(header.data()));
    EXPECT_EQ(io.data_color_space(), icc_no_signature);
    std::unique_ptr<iccHeader> parsed;
    ASSERT_TRUE(io.read_header(parsed));
    EXPECT_EQ(io.data_color_space(), cmyk);
    EXPECT_EQ(io.pcs(), lab);
    std::unique_ptr<uint8_t[]> held;
    ASSERT_TRUE(io.get_header_data(held));
    EXPECT_EQ(Bytes(held.get() + 48, held.get() + 52), Bytes(4, ' '));

    // write_header replaces the raw bytes held so far; offsets 4 to 7, the preferred CMM field,
    // now come from a default header.
    iccHeader fresh;
    ASSERT_TRUE(io.write_header(fresh));
    ASSERT_TRUE(io.get_header_data(held));
    EXPECT_EQ(Bytes(held.get() + 4, held.get() + 8), (Bytes{'Q', 'Z', 'R', 'T'}));
}

// A2B tags go from the device space to the connection space, B2A tags the other way, and gamt from
// the connection space to a single gray channel. The channel counts of each table have to match.
// No read_header call comes first, so the LUT reads have to get the spaces from the raw header
// themselves.
TEST(IccProfileIOTyped, LutsTakeTheirSpacesFromTheHeaderBySignature) {
    iccPortableIO io;
    io.set_header_data(header_bytes(0x02100000, "prtr", "CMYK", "Lab ").data());
    put(io, icc_signature("A2B0"), curved_mft(4, 3, 5).bytes());
    put(io, icc_signature("B2A1"), curved_mft(3, 4, 5).bytes());
    put(io, icc_signature("gamt"), curved_mft(3, 1, 5).bytes());
    put(io, icc_signature("D2B0"), curved_mft(4, 4, 5).bytes());

    std::unique_ptr<iccLUT16> lut;
    ASSERT_TRUE(io.read_lut16(icc_signature("A2B0"), lut, false));
    EXPECT_EQ(lut->input_space(), cmyk);
    EXPECT_EQ(lut->output_space(), lab);
    lut.reset();
    ASSERT_TRUE(io.read_lut16(icc_signature("B2A1"), lut, false));
    EXPECT_EQ(lut->input_space(), lab);
    EXPECT_EQ(lut->output_space(), cmyk);

    std::unique_ptr<vcIccLutType> atob, btoa, gamut;
    ASSERT_TRUE(io.read_lut_atob(icc_signature("A2B0"), atob, false));
    // typeid of the object, not of the pointer, gives the class that was really made behind the
    // vcIccLutType base.
    EXPECT_EQ(typeid(*atob), typeid(vcIccLutAtoBType));
    EXPECT_EQ(atob->input_space(), cmyk);
    ASSERT_TRUE(io.read_lut_btoa(icc_signature("B2A1"), btoa, false));
    EXPECT_EQ(btoa->input_space(), lab);
    EXPECT_EQ(btoa->output_space(), cmyk);
    ASSERT_TRUE(io.read_lut_btoa(icc_signature("gamt"), gamut, false));
    EXPECT_EQ(gamut->output_space(), gray);

    // A tag that does not fit the spaces: the LUT is deleted.
    std::unique_ptr<vcIccLutType> wrong;
    // B2A1 holds three inputs and four outputs, the reverse of an A-to-B table from CMYK to Lab. A
    // failed LUT read leaves a null pointer, unlike read_description, which keeps the object it
    // made.
    EXPECT_FALSE(io.read_lut_atob(icc_signature("B2A1"), wrong, false));
    EXPECT_FALSE(wrong);
    std::unique_ptr<iccLUT16> absent;
    EXPECT_FALSE(io.read_lut16(icc_signature("B2A2"), absent, false));
    EXPECT_FALSE(absent);
}

TEST(IccProfileIOTyped, DeviceLinkLutsAreTheUnrolledClassesAndWriteBack) {
    test_support::TempFolder folder;
    const std::string path = (folder / "link.icc").string();
    const Bytes tag = curved_mft(4, 4, 5).bytes();
    {
        // The writing object lives in its own block, so it is gone before the file is opened for
        // reading.
        iccPortableIO io;
        ASSERT_TRUE(io.open_write(path));
        // Both spaces are CMYK, since a device link goes from one device space to another and has
        // no connection space between them.
        ASSERT_TRUE(io.write_header([] {
            iccHeader header(0);
            header.set_device_class(icc_signature("link"));
            header.set_color_space(cmyk);
            header.set_pcs(cmyk);
            return header;
        }()));
        // A plain iccLUT16 is written, so the unrolled class found on reading is chosen by
        // read_lut16 from the spaces and not by anything in the tag.
        iccLUT16 lut(cmyk, cmyk);
        iccEioBuffer buffer(tag);
        ASSERT_TRUE(lut.read(&buffer, false));
        ASSERT_TRUE(io.write_lut16(icc_signature("A2B0"), lut));
        ASSERT_TRUE(io.commit());
    }
    iccPortableIO io;
    ASSERT_TRUE(io.open_read(path));
    std::unique_ptr<iccLUT16> lut;
    ASSERT_TRUE(io.read_lut16(icc_signature("A2B0"), lut, false));
    EXPECT_EQ(typeid(*lut), typeid(iccLUT16_CMYKtoCMYK));
    // The tag went through read and write_lut16 before it was saved, so equal bytes show that
    // neither step altered the tables.
    EXPECT_TRUE(same_bytes(tag_data(io, icc_signature("A2B0")), tag));
}
