/*
 * Tests how iccHeader decodes, corrects and encodes the 128-byte header at the start of an ICC
 * profile. RawHeader produces the bytes with arbitrary field values; decoding them refuses some
 * values, replaces others by a marker and rewrites a few. Encoding writes the corrected state, so
 * a round trip reproduces the input when that was already in normal form. Whether a PCS is valid
 * depends on the device class, so the class has to be set first. The last tests compare both
 * directions with LittleCMS.
 */
#include "colour/icc/iccHeader.h"

#include "GoldenBytes.h"
#include "Lcms.h"
#include "TagCoding.h"
#include "colour/icc/iccSignature.h"

#include <gtest/gtest.h>

#include <functional>

using namespace colour_test;

namespace {

// The fields of a header in file order, as raw words, so that a case can put
// any value into any field.
struct RawHeader {
    // The 128 header bytes are followed by the four-byte count of an empty tag table.
    uint32_t size = 132;
    uint32_t cmm = icc_signature("QZRT");
    // The version decides about the profile id: with this major version 2 it is dropped on
    // reading, with 4 it is kept.
    uint32_t version = 0x02100000;
    uint32_t device_class = icc_signature("prtr");
    uint32_t color_space = icc_signature("CMYK");
    uint32_t pcs = icc_signature("Lab ");
    uint16_t date[6] = {2023, 5, 17, 9, 30, 15};
    uint32_t file_signature = icc_signature("acsp");
    uint32_t platform = icc_signature("MSFT");
    uint32_t flags = 0x00010002;
    uint32_t manufacturer = icc_signature("ABCD");
    uint32_t model = 0x01020304;
    uint32_t attributes[2] = {0x11111111, 0x22222222};
    uint32_t intent = 1;
    // These are signed words with 16 fraction bits, and the class holds them scaled by 100: 0xF6D6
    // / 65536 = 0.9642 becomes 96.42.
    uint32_t illuminant[3] = {0x0000F6D6, 0x00010000, 0x0000D32D};
    uint32_t creator = icc_signature("EFGH");
    uint8_t id = 0; // every byte of the profile id
    uint8_t reserved = 0;

    // The write order is the file layout: the date ends at byte 36, the file signature follows it,
    // the profile id starts at 84 and the reserved bytes at 100, for 128 in all. Moving a field
    // here shifts those behind it.
    Bytes bytes() const {
        ByteBuilder b;
        b.u32(size).u32(cmm).u32(version).u32(device_class).u32(color_space).u32(pcs);
        for (uint16_t v : date)
            b.u16(v);
        b.u32(file_signature).u32(platform).u32(flags).u32(manufacturer).u32(model);
        b.u32(attributes[0]).u32(attributes[1]).u32(intent);
        b.u32(illuminant[0]).u32(illuminant[1]).u32(illuminant[2]).u32(creator);
        b.raw(Bytes(16, id)).raw(Bytes(28, reserved));
        return b;
    }
};

constexpr std::time_t may_17_2023 = 1684315815; // 2023-05-17 09:30:15 UTC

} // namespace

TEST(IccHeader, ReadAcceptsAndNormalises) {
    struct Case {
        const char* name;
        std::function<void(RawHeader&)> change;
        bool ok;
        std::function<void(const iccHeader&)> check;
    };
    // Used by refused cases where the return value is all that matters.
    const auto nothing = [](const iccHeader&) {};
    const Case cases[] = {
        {"valid printer profile", [](RawHeader&) {}, true,
         [](const iccHeader& h) {
             EXPECT_EQ(h.device_class(), icc_signature("prtr"));
             EXPECT_EQ(h.color_space(), icc_signature("CMYK"));
             EXPECT_EQ(h.channel_count(), 4);
             EXPECT_EQ(h.pcs(), icc_signature("Lab "));
             EXPECT_EQ(h.rendering_intent(), 1);
             EXPECT_EQ(h.attributes()[0], 0x11111111u);
             EXPECT_EQ(h.attributes()[1], 0x22222222u);
             EXPECT_EQ(h.flags, 0x00010002u);
             EXPECT_EQ(h.model, 0x01020304u);
         }},
        {"device link with CMYK PCS",
         [](RawHeader& r) {
             // A device link joins two device spaces, so CMYK is valid as its PCS; the next case
             // shows the same PCS refused for a printer.
             r.device_class = icc_signature("link"), r.pcs = icc_signature("CMYK");
         },
         true, [](const iccHeader& h) { EXPECT_EQ(h.pcs(), icc_signature("CMYK")); }},
        {"printer with CMYK PCS", [](RawHeader& r) { r.pcs = icc_signature("CMYK"); }, false,
         nothing},
        {"PCS Luv", [](RawHeader& r) { r.pcs = icc_signature("Luv "); }, false, nothing},
        {"PCS 6CLR", [](RawHeader& r) { r.pcs = icc_signature("6CLR"); }, false, nothing},
        {"PCS MCH5", [](RawHeader& r) { r.pcs = icc_signature("MCH5"); }, false,
         [](const iccHeader& h) { EXPECT_EQ(h.pcs(), icc_no_signature); }},
        {"unknown device class", [](RawHeader& r) { r.device_class = icc_signature("xxxx"); },
         false, [](const iccHeader& h) { EXPECT_EQ(h.device_class(), icc_no_signature); }},
        {"data space Luv", [](RawHeader& r) { r.color_space = icc_signature("Luv "); }, true,
         [](const iccHeader& h) {
             // Luv is accepted as a data space although the same signature is refused as a PCS
             // above.
             EXPECT_EQ(h.color_space(), icc_signature("Luv "));
             EXPECT_EQ(h.channel_count(), 3);
         }},
        {"data space 6CLR", [](RawHeader& r) { r.color_space = icc_signature("6CLR"); }, true,
         [](const iccHeader& h) { EXPECT_EQ(h.channel_count(), 6); }},
        {"unknown data space", [](RawHeader& r) { r.color_space = icc_signature("zzzz"); }, true,
         [](const iccHeader& h) {
             // An unknown data space becomes the marker with zero channels and the read still
             // succeeds, whereas an unknown device class fails it.
             EXPECT_EQ(h.color_space(), icc_no_signature);
             EXPECT_EQ(h.channel_count(), 0);
         }},
        {"own CMM year 98", [](RawHeader& r) { r.date[0] = 98; }, true,
         [](const iccHeader& h) { EXPECT_EQ(h.year, 1998); }},
        {"own CMM year 104", [](RawHeader& r) { r.date[0] = 104; }, true,
         [](const iccHeader& h) { EXPECT_EQ(h.year, 2004); }},
        {"other CMM year 98", [](RawHeader& r) { r.cmm = icc_signature("lcms"), r.date[0] = 98; },
         true, [](const iccHeader& h) { EXPECT_EQ(h.year, 98); }},
        {"other CMM year 104", [](RawHeader& r) { r.cmm = icc_signature("lcms"), r.date[0] = 104; },
         true, [](const iccHeader& h) { EXPECT_EQ(h.year, 104); }},
        {"own maker and creator",
         [](RawHeader& r) { r.manufacturer = r.creator = icc_signature("osl "); }, true,
         [](const iccHeader& h) {
             EXPECT_EQ(h.manufacturer, 0x20202020u);
             EXPECT_EQ(h.creator, 0x20202020u);
         }},
        {"own file signature", [](RawHeader& r) { r.file_signature = icc_signature("oslP"); }, true,
         [](const iccHeader& h) { EXPECT_EQ(h.file_signature, icc_signature("oslP")); }},
        {"foreign file signature", [](RawHeader& r) { r.file_signature = icc_signature("acsq"); },
         false, nothing},
        {"old version drops the id", [](RawHeader& r) { r.id = 0x5A; }, true,
         [](const iccHeader& h) { EXPECT_EQ(h.profile_id(), (std::array<uint8_t, 16>{})); }},
        {"version 4 keeps the id", [](RawHeader& r) { r.version = 0x04300000, r.id = 0x5A; }, true,
         [](const iccHeader& h) { EXPECT_EQ(h.profile_id()[15], 0x5A); }},
        {"reserved bytes cleared", [](RawHeader& r) { r.reserved = 0x77; }, true,
         [](const iccHeader& h) { EXPECT_EQ(h.reserved, (std::array<uint8_t, 28>{})); }},
        {"rendering intent 7", [](RawHeader& r) { r.intent = 7; }, true,
         [](const iccHeader& h) { EXPECT_EQ(h.rendering_intent(), -1); }},
        {"D50 illuminant", [](RawHeader&) {}, true,
         [](const iccHeader& h) {
             // One step of the stored fraction is 100 / 65536, about 0.0015, so 96.42 and 82.49
             // are met within rounding, while 100 is exact.
             EXPECT_NEAR(h.illuminant[0], 96.42, 0.001);
             EXPECT_NEAR(h.illuminant[1], 100.0, 1e-12);
             EXPECT_NEAR(h.illuminant[2], 82.49, 0.001);
         }},
        {"negative illuminant", [](RawHeader& r) { r.illuminant[0] = 0xFFFF0000; }, true,
         [](const iccHeader& h) { EXPECT_DOUBLE_EQ(h.illuminant[0], -100.0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RawHeader raw;
        c.change(raw);
        iccHeader header(may_17_2023);
        EXPECT_EQ(decode(raw.bytes(), header), c.ok);
        // The check also runs after a refused read, because the header is left changed: an unknown
        // device class, for one, has become icc_no_signature.
        c.check(header);
    }
}

TEST(IccHeader, ReadRefusesMissingAndShortBuffers) {
    iccHeader header;
    EXPECT_FALSE(header.read(nullptr));
    const Bytes whole = RawHeader().bytes();
    // The lengths end before the first field, right after the file signature, inside the
    // attributes, one byte before the end of the profile id and one before the end of the header.
    for (size_t length : {0, 40, 60, 99, 127}) {
        SCOPED_TRACE(length);
        iccHeader h;
        EXPECT_FALSE(decode(Bytes(whole.begin(), whole.begin() + long(length)), h));
    }
}

TEST(IccHeader, DefaultHeaderEncoding) {
    // A fixed time makes the date bytes predictable. The expected hour 9 is UTC, so the result
    // must not depend on the local time zone.
    const iccHeader header(may_17_2023);
    EXPECT_EQ(header.encoded_size(), 128u);
    // The three 0xFFFFFFFF words are the device class, data space and PCS, which a new header
    // leaves unset. The size is 0 as well, so a caller has to fill in all four to describe a
    // profile.
    const Bytes expected = ByteBuilder()
                               .u32(0)
                               .sig("QZRT")
                               .u32(0x02100000)
                               .u32(0xFFFFFFFF)
                               .u32(0xFFFFFFFF)
                               .u32(0xFFFFFFFF)
                               .u16(2023)
                               .u16(5)
                               .u16(17)
                               .u16(9)
                               .u16(30)
                               .u16(15)
                               .sig("acsp")
                               .sig("MSFT")
                               .u32(0)
                               .u32(0x20202020)
                               .u32(0)
                               .u32(0)
                               .u32(0)
                               .u32(0)
                               .u32(0x0000F6D6)
                               .u32(0x00010000)
                               .u32(0x0000D32D)
                               .u32(0x20202020)
                               .zeros(16)
                               .zeros(28);
    EXPECT_TRUE(same_bytes(encode(header), expected));

    // The value -1 is what time() returns on failure; noon on 1 January 1998 takes its place.
    const iccHeader undated(std::time_t(-1));
    EXPECT_EQ(undated.year, 1998);
    EXPECT_EQ(undated.month, 1);
    EXPECT_EQ(undated.day, 1);
    EXPECT_EQ(undated.hours, 12);
    EXPECT_EQ(undated.minutes, 0);
    EXPECT_EQ(undated.seconds, 0);
    EXPECT_FALSE(undated.write(nullptr));
}

TEST(IccHeader, ReadingAndWritingBackNormalises) {
    RawHeader raw;
    raw.cmm = icc_signature("QZRT");
    // Under the header's own CMM signature a year like this counts from 1900, so 104 becomes 2004.
    // Years from other CMMs are left as they are.
    raw.date[0] = 104;
    raw.manufacturer = raw.creator = icc_signature("osl ");
    raw.color_space = icc_signature("zzzz");
    raw.intent = 7;
    raw.id = 0x5A;
    raw.reserved = 0x33;
    iccHeader header;
    ASSERT_TRUE(decode(raw.bytes(), header));

    // Starting from a copy of the input means that the fields not changed here, such as flags and
    // model, have to come through untouched.
    RawHeader normal = raw;
    normal.date[0] = 2004;
    normal.manufacturer = normal.creator = 0x20202020;
    normal.color_space = 0xFFFFFFFF;
    // The refused intent 7 is held as -1, which is all ones as a 32-bit word.
    normal.intent = 0xFFFFFFFF;
    normal.id = 0;
    normal.reserved = 0;
    EXPECT_TRUE(same_bytes(encode(header), normal.bytes()));

    // An already normal header comes back byte for byte, version-4 id included.
    RawHeader v4;
    v4.version = 0x04300000;
    v4.id = 0xA5;
    iccHeader again;
    ASSERT_TRUE(decode(v4.bytes(), again));
    EXPECT_TRUE(same_bytes(encode(again), v4.bytes()));
}

TEST(IccHeader, SettersKeepOnlyWhatTheyAccept) {
    iccHeader h;
    EXPECT_TRUE(h.set_device_class(icc_signature("scnr")));
    // A refused class is not kept: the marker also overwrites the valid class set just before.
    EXPECT_FALSE(h.set_device_class(icc_signature("nope")));
    EXPECT_EQ(h.device_class(), icc_no_signature);

    EXPECT_TRUE(h.set_color_space(icc_signature("GRAY")));
    EXPECT_EQ(h.channel_count(), 1);
    // Here false does not mean discarded. The signature stays, and its first digit, hexadecimal F,
    // gives 15 channels; MCH8 below takes its count from the last digit.
    EXPECT_FALSE(h.set_color_space(icc_signature("FCLR")));
    EXPECT_EQ(h.color_space(), icc_signature("FCLR"));
    EXPECT_EQ(h.channel_count(), 15);
    EXPECT_FALSE(h.set_color_space(icc_signature("MCH8")));
    EXPECT_EQ(h.channel_count(), 8);

    // No device class is set at this point, so RGB is refused as PCS. Once the class is a device
    // link GRAY passes, but HSV fails even then, so a link does not open the PCS to every space.
    EXPECT_FALSE(h.set_pcs(icc_signature("RGB ")));
    EXPECT_EQ(h.pcs(), icc_signature("RGB ")) << "kept, but only a device link may use it";
    EXPECT_TRUE(h.set_device_class(icc_signature("link")));
    EXPECT_TRUE(h.set_pcs(icc_signature("GRAY")));
    EXPECT_FALSE(h.set_pcs(icc_signature("HSV ")));
    EXPECT_EQ(h.pcs(), icc_signature("HSV "));

    // Intent 3 is the highest one accepted; 4 replaces it by -1 instead of leaving the old value.
    EXPECT_TRUE(h.set_rendering_intent(3));
    EXPECT_FALSE(h.set_rendering_intent(4));
    EXPECT_EQ(h.rendering_intent(), -1);
    EXPECT_FALSE(h.set_rendering_intent(-1));
}

TEST(IccHeader, LittleCmsReadsOurHeader) {
    iccHeader header(may_17_2023);
    // A new header encodes size 0, so the length is entered by hand and has to match the resize
    // below.
    header.size = 132;
    header.version = 0x04200000;
    ASSERT_TRUE(header.set_device_class(icc_signature("prtr")));
    ASSERT_TRUE(header.set_color_space(icc_signature("CMYK")));
    ASSERT_TRUE(header.set_pcs(icc_signature("Lab ")));
    ASSERT_TRUE(header.set_rendering_intent(2));
    header.manufacturer = icc_signature("VRNX");
    header.flags = 1;
    Bytes profile = encode(header);
    profile.resize(132, 0); // no tags

    const Profile lcms = open_profile(profile);
    ASSERT_TRUE(lcms);
    EXPECT_EQ(cmsGetDeviceClass(lcms.get()), cmsSigOutputClass);
    EXPECT_EQ(cmsGetColorSpace(lcms.get()), cmsSigCmykData);
    EXPECT_EQ(cmsGetPCS(lcms.get()), cmsSigLabData);
    EXPECT_EQ(cmsGetEncodedICCversion(lcms.get()), 0x04200000u);
    EXPECT_EQ(cmsGetHeaderRenderingIntent(lcms.get()), 2u);
    EXPECT_EQ(cmsGetHeaderManufacturer(lcms.get()), icc_signature("VRNX"));
    EXPECT_EQ(cmsGetHeaderFlags(lcms.get()), 1u);
    struct tm created {};
    ASSERT_TRUE(cmsGetHeaderCreationDateTime(lcms.get(), &created));
    // struct tm counts years from 1900 and months from 0.
    EXPECT_EQ(created.tm_year + 1900, 2023);
    EXPECT_EQ(created.tm_mon + 1, 5);
    EXPECT_EQ(created.tm_mday, 17);
    EXPECT_EQ(created.tm_hour, 9);
}

TEST(IccHeader, WeReadLittleCmsProfiles) {
    struct Case {
        const char* name;
        // The lambdas capture nothing, so they convert to this plain function pointer, and each
        // profile is created when its case runs.
        cmsHPROFILE (*make)();
        uint32_t device_class, color_space, pcs;
    };
    const Case cases[] = {
        {"sRGB", [] { return cmsCreate_sRGBProfile(); }, icc_signature("mntr"),
         icc_signature("RGB "), icc_signature("XYZ ")},
        {"Lab v4", [] { return cmsCreateLab4Profile(nullptr); }, icc_signature("abst"),
         icc_signature("Lab "), icc_signature("Lab ")},
        {"Lab v2", [] { return cmsCreateLab2Profile(nullptr); }, icc_signature("abst"),
         icc_signature("Lab "), icc_signature("Lab ")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Profile lcms(c.make());
        // The whole saved profile is decoded, so the reader has to cope with data behind the
        // header, and the size field has to count all of the saved bytes.
        const Bytes bytes = save_profile(lcms.get());
        iccHeader header;
        ASSERT_TRUE(decode(bytes, header));
        EXPECT_EQ(header.size, bytes.size());
        EXPECT_EQ(header.device_class(), c.device_class);
        EXPECT_EQ(header.color_space(), c.color_space);
        EXPECT_EQ(header.pcs(), c.pcs);
        EXPECT_EQ(header.version, cmsGetEncodedICCversion(lcms.get()));
        EXPECT_EQ(header.cmm_type, icc_signature("lcms"));
        EXPECT_NEAR(header.illuminant[0], 96.42, 0.01);
    }
}
