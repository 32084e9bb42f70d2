/*
 * Builds small ICC linearisation profiles byte by byte, saves them in a temporary folder and
 * checks what CBaselineLinearize makes of them. Linearisation describes a good profile, and a test
 * changes single members to get a bad or unusual one. Reading, refusing, writing and resetting are
 * then checked through the curves, the calibration data and the tag order. LittleCMS serves as a
 * second reader and writer, so that errors made alike in our reading and writing still show.
 */
#include "colour/icc/CBaselineLinearize.h"

#include "GoldenBytes.h"
#include "Lcms.h"
#include "LutTags.h"
#include "ProfileFiles.h"
#include "colour/icc/iccCurve.h"
#include "colour/icc/iccHeader.h"
#include "colour/icc/iccLUT16.h"
#include "colour/icc/iccSignature.h"
#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

using namespace colour_test;
namespace fs = std::filesystem;

namespace {

Bytes u16s(std::initializer_list<uint16_t> values) {
    ByteBuilder b;
    for (uint16_t v : values)
        b.u16(v);
    return b;
}

// An ICC tag begins with its type signature and four zero bytes; the numbers follow. ui08_tag and
// dtim_tag are built the same way.
Bytes ui16_tag(const std::vector<uint16_t>& values) {
    ByteBuilder b;
    b.sig("ui16").u32(0);
    for (uint16_t v : values)
        b.u16(v);
    return b;
}

Bytes ui08_tag(const Bytes& values) {
    return ByteBuilder().sig("ui08").u32(0).raw(values);
}

// The six numbers are year, month, day, hour, minute and second.
Bytes dtim_tag(std::initializer_list<uint16_t> values) {
    return ByteBuilder().sig("dtim").u32(0).raw(u16s(values));
}

// The media tag's bytes: state, length field, text, pad.
Bytes media_bytes(uint16_t state, uint16_t length, const std::string& text) {
    // The length is passed apart from the text, so a test can make the two disagree. No pad byte
    // is added here; callers with an odd text append it.
    ByteBuilder b;
    b.u16(state).u16(length).text(text);
    return b;
}

// The curves of a linearisation: rising input tables, identity corners,
// identity output tables.
MftTag curves_tag(int channels = 4, int entries = 256, int grid = 2) {
    MftTag t;
    t.inputs = t.outputs = channels;
    t.grid_points = grid;
    for (int c = 0; c < channels; ++c) {
        // Every channel gets a different curve, so mixed-up channels show. Channel 1 has 0.8 + 0.2
        // = 1.0, the value ReadsItsTags compares with.
        t.input_tables.push_back(rising_table(entries, 0.8 + 0.2 * c));
        t.output_tables.push_back(identity_table(entries));
    }
    // Each output at a grid node is its own input scaled to 16 bits. With two grid points that
    // gives just 0 and 65535 at the corners, and the grid changes nothing between the curves.
    t.clut = grid_nodes(channels, channels, grid, [](int output, const std::vector<double>& x) {
        return x[size_t(output)] * 65535;
    });
    return t;
}

// The tests expect two device values to be read from these numbers, and one from scanned.
const std::vector<uint16_t> measured = {2,     62000, 33000, 32000, 0,     65535, 30000,
                                        31000, 32000, 65535, 0,     40000, 35000, 30000};
const std::vector<uint16_t> scanned = {1, 1, 2, 3, 4, 100, 200, 300};

// The defaults make a profile that reads without complaint: a CMYK link whose two colour spaces
// agree, with all four extra tags.
struct Linearisation {
    const char* device = "link";
    const char* space = "CMYK";
    const char* pcs = "CMYK";
    MftTag curves = curves_tag();
    std::vector<RawTag> extra = {
        {"calt", dtim_tag({2023, 7, 15, 12, 30, 5})},
        {"oslA", ui16_tag(measured)},
        {"oslD", ui16_tag(scanned)},
        {"oslE", ui08_tag(ByteBuilder().raw(media_bytes(3, 5, "Gloss")).u8(0))},
    };

    Bytes bytes() const {
        char d[5], s[5], p[5];
        // Five characters are copied to take the closing zero along, so each string must have
        // exactly four letters. Shorter names carry a space, as in "RGB ".
        std::copy_n(device, 5, d), std::copy_n(space, 5, s), std::copy_n(pcs, 5, p);
        std::vector<RawTag> tags = {{"A2B0", curves.bytes()}};
        tags.insert(tags.end(), extra.begin(), extra.end());
        return profile_file(header_bytes(0x02100000, d, s, p), tags);
    }
};

// get_curve fills a buffer the caller provides, so the table is sized by count() first.
Table table_of(const iccCurve* curve) {
    Table t(size_t(curve->count()));
    curve->get_curve(t.data());
    return t;
}

std::vector<std::string> tag_order(const Bytes& file) {
    std::vector<std::string> order;
    // An ICC file has its tag count at byte 128 and, from byte 132, entries of 12 bytes that begin
    // with the signature. The second signature is therefore at bytes 144 to 147.
    for (uint32_t k = 0; k < u32_at(file, 128); ++k)
        order.emplace_back(file.begin() + 132 + 12 * k, file.begin() + 136 + 12 * k);
    return order;
}

// Checks the whole starting state and not just the curves: the link class, equal colour spaces,
// and no time, media text or calibration state. Refused profiles must come back to exactly this.
void expect_identity(const CBaselineLinearize& l, int channels) {
    const iccLUT16& curves = l.curves();
    EXPECT_EQ(curves.input_channels(), channels);
    EXPECT_EQ(curves.output_channels(), channels);
    EXPECT_EQ(curves.input_entries(), 256);
    EXPECT_EQ(curves.grid_points(), 2);
    EXPECT_EQ(l.header().device_class(), icc_signature("link"));
    EXPECT_EQ(l.header().pcs(), l.color_space());
    EXPECT_FALSE(l.calibration_time());
    EXPECT_TRUE(l.media_text().empty());
    EXPECT_EQ(l.calibration_state(), 0);
    iccLUT16 copy(curves);
    for (uint16_t v : {uint16_t(0), uint16_t(1000), uint16_t(32768), uint16_t(65535)}) {
        // The channels get different values so that a swap shows: 1000 gives 1000, 64535, 333 and
        // 12345. The resize drops the surplus when there are fewer than four channels.
        std::vector<uint16_t> in = {v, uint16_t(65535 - v), uint16_t(v / 3), 12345};
        in.resize(size_t(channels));
        std::vector<uint16_t> out(in.size());
        ASSERT_TRUE(copy.transform_16(in.data(), out.data()));
        for (size_t c = 0; c < out.size(); ++c)
            EXPECT_NEAR(out[c], in[c], 1) << "channel " << c; // the 16-bit path rounds
    }
}

class BaselineLinearizeTest : public ::testing::Test {
protected:
    // Gives a path inside the folder without creating anything, so it also serves for files that
    // are meant to be missing.
    std::string file(const char* name) const { return (folder_ / name).string(); }
    test_support::TempFolder folder_;
};

} // namespace

TEST_F(BaselineLinearizeTest, StartsAsTheIdentity) {
    const CBaselineLinearize l;
    EXPECT_EQ(l.color_space(), icc_signature("CMYK"));
    EXPECT_EQ(l.channels(), 4);
    expect_identity(l, 4);
    // Without a calibration time the profile's time is 0.
    EXPECT_EQ(l.GetProfileTime(), 0);
}

TEST_F(BaselineLinearizeTest, ReadsItsTags) {
    save(file("lin.icc"), Linearisation().bytes());
    CBaselineLinearize l;
    ASSERT_TRUE(l.ReadProfile(file("lin.icc")));
    EXPECT_EQ(l.media_text(), "Gloss");
    EXPECT_EQ(l.calibration_state(), 3);
    ASSERT_TRUE(l.calibration_time());
    EXPECT_EQ(*l.calibration_time(), (CBaselineLinearize::DateTime{2023, 7, 15, 12, 30, 5}));
    EXPECT_EQ(l.measured_lab_data().device_values().size(), 2u);
    EXPECT_EQ(l.scanned_rgb_data().device_values().size(), 1u);
    EXPECT_EQ(table_of(l.curves().input_table(1)), rising_table(256, 1.0));

    const iccHeader defaults;
    const Coord3 white = l.measured_lab_data().illuminant_white();
    // The white point is taken over from the header unchanged, so it is compared exactly; the
    // check below allows for rounding against the default.
    EXPECT_EQ(white.x, l.header().illuminant[0]) << "the header's illuminant";
    EXPECT_NEAR(white.z, defaults.illuminant[2], 0.01);
}

TEST_F(BaselineLinearizeTest, UnsuitableProfilesLeaveTheIdentity) {
    struct Case {
        const char* name;
        Linearisation profile;
    };
    // Each case starts from the good profile and spoils it in one way: the grid, the table length,
    // the PCS, the class or the channel count. All five must end in the same state.
    std::vector<Case> cases(5);
    cases[0].name = "17 grid points";
    cases[0].profile.curves = curves_tag(4, 256, 17);
    cases[1].name = "4096-entry tables";
    cases[1].profile.curves = curves_tag(4, 4096);
    cases[2].name = "PCS differs";
    cases[2].profile.pcs = "Lab ";
    cases[3].name = "printer class";
    cases[3].profile.device = "prtr";
    cases[3].profile.pcs = "Lab ";
    cases[4].name = "three channels in a CMYK profile";
    cases[4].profile.curves = curves_tag(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        save(file("bad.icc"), c.profile.bytes());
        CBaselineLinearize l;
        EXPECT_FALSE(l.ReadProfile(file("bad.icc")));
        expect_identity(l, 4);
        // A refusal is not a full reset: curves, time and media text return to the start, but the
        // patches already read remain.
        EXPECT_EQ(l.measured_lab_data().device_values().size(), 2u) << "the patch data read stay";
    }

    CBaselineLinearize missing;
    EXPECT_FALSE(missing.ReadProfile(file("missing.icc")));
    expect_identity(missing, 4);

    // An RGB linearisation reads as one; a space without channels falls back
    // to CMYK.
    struct Space {
        const char* space;
        int channels;
        bool ok;
        uint32_t read_as;
        int read_channels;
    } spaces[] = {{"RGB ", 3, true, icc_signature("RGB "), 3},
                  {"GRAY", 1, false, icc_signature("CMYK"), 4}};
    for (const Space& c : spaces) {
        SCOPED_TRACE(c.space);
        Linearisation p;
        // Both spaces are set together, since a PCS that differs would be refused for that reason
        // alone.
        p.space = p.pcs = c.space;
        p.curves = curves_tag(c.channels);
        save(file("space.icc"), p.bytes());
        CBaselineLinearize l;
        EXPECT_EQ(l.ReadProfile(file("space.icc")), c.ok);
        EXPECT_EQ(l.color_space(), c.read_as);
        EXPECT_EQ(l.channels(), c.read_channels);
        EXPECT_EQ(l.curves().input_channels(), c.read_channels);
    }
}

TEST_F(BaselineLinearizeTest, TheMediaTag) {
    struct Case {
        const char* name;
        Bytes bytes;
        std::string text;
        uint16_t state;
    };
    // The tag needs four bytes before any text, two for the state and two for the length, so three
    // bytes give the defaults. The text ends at the shorter of field and data: a length of 10 over
    // six letters gives all six, and 2 over "Matt" gives "Ma".
    const Case cases[] = {
        {"three bytes", Bytes{0, 7, 0}, "", 0},
        {"length past the data", media_bytes(9, 10, "Matt 1"), "Matt 1", 9},
        {"length short of the data", media_bytes(1, 2, "Matt"), "Ma", 1},
        {"state alone", media_bytes(0x0102, 0, ""), "", 0x0102},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Linearisation p;
        // Replaces all the extra tags, so the media tag is the only one beside the curves.
        p.extra = {{"oslE", ui08_tag(c.bytes)}};
        save(file("m.icc"), p.bytes());
        CBaselineLinearize l;
        // Even the tag that is too short does not make the read fail.
        EXPECT_TRUE(l.ReadProfile(file("m.icc")));
        EXPECT_EQ(l.media_text(), c.text);
        EXPECT_EQ(l.calibration_state(), c.state);
    }
}

TEST_F(BaselineLinearizeTest, WritesItsTagsInOrder) {
    save(file("in.icc"), Linearisation().bytes());
    CBaselineLinearize l;
    ASSERT_TRUE(l.ReadProfile(file("in.icc")));
    ASSERT_TRUE(l.WriteProfile(file("out.icc")));
    const Bytes out = load(file("out.icc"));
    EXPECT_EQ(tag_order(out), (std::vector<std::string>{"cprt", "desc", "A2B0", "wtpt", "pseq",
                                                        "calt", "oslA", "oslD", "oslE"}));

    CBaselineLinearize back;
    ASSERT_TRUE(back.ReadProfile(file("out.icc")));
    EXPECT_EQ(back.media_text(), "Gloss");
    EXPECT_EQ(back.calibration_state(), 3);
    EXPECT_EQ(back.calibration_time(), l.calibration_time());
    std::vector<uint16_t> a, b;
    // The patch data is compared by the numbers it saves, which covers all that goes into the
    // file.
    ASSERT_TRUE(back.measured_lab_data().save(a));
    ASSERT_TRUE(l.measured_lab_data().save(b));
    EXPECT_EQ(a, b);

    // The odd-length media text is padded; its length field is not.
    const Profile lcms = open_profile(out);
    // LittleCMS fetches the raw bytes, so our own reader cannot hide a wrong pad. State, length
    // and five letters make 9 bytes, and the pad brings them to 10.
    const Bytes media = raw_tag(lcms.get(), cmsTagSignature(icc_signature("oslE")));
    EXPECT_TRUE(same_bytes(media, ui08_tag(ByteBuilder().raw(media_bytes(3, 5, "Gloss")).u8(0))));
}

TEST_F(BaselineLinearizeTest, ResetCurvesDropsTheCalibration) {
    save(file("in.icc"), Linearisation().bytes());
    CBaselineLinearize l;
    ASSERT_TRUE(l.ReadProfile(file("in.icc")));
    ASSERT_TRUE(l.ResetCurves());
    EXPECT_EQ(l.GetProfileTime(), 0);
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(table_of(l.curves().input_table(c)), identity_table(256)) << c;
    ASSERT_TRUE(l.WriteProfile(file("reset.icc")));
    // The four tags of the calibration are gone. The five that remain are those an object that
    // never read a file writes as well.
    EXPECT_EQ(tag_order(load(file("reset.icc"))),
              (std::vector<std::string>{"cprt", "desc", "A2B0", "wtpt", "pseq"}));

    CBaselineLinearize fresh;
    ASSERT_TRUE(fresh.WriteProfile(file("fresh.icc")));
    EXPECT_EQ(tag_order(load(file("fresh.icc"))),
              (std::vector<std::string>{"cprt", "desc", "A2B0", "wtpt", "pseq"}));
    // A missing folder is reported as a failure and not created.
    EXPECT_FALSE(fresh.WriteProfile(file("no/such/folder.icc")));
}

TEST_F(BaselineLinearizeTest, LittleCmsReadsWhatWeWriteAndWeReadWhatItWritesBack) {
    save(file("in.icc"), Linearisation().bytes());
    CBaselineLinearize ours;
    ASSERT_TRUE(ours.ReadProfile(file("in.icc")));
    ASSERT_TRUE(ours.WriteProfile(file("ours.icc")));

    const Profile lcms = open_profile(load(file("ours.icc")));
    ASSERT_TRUE(lcms);
    EXPECT_EQ(cmsGetDeviceClass(lcms.get()), cmsSigLinkClass);
    EXPECT_EQ(cmsGetColorSpace(lcms.get()), cmsSigCmykData);
    EXPECT_EQ(cmsGetPCS(lcms.get()), cmsSigCmykData);
    char text[64] = {};
    cmsGetProfileInfoASCII(lcms.get(), cmsInfoDescription, "en", "US", text, sizeof text);
    EXPECT_STREQ(text, "Baseline Linearization");
    // The pipeline belongs to the open profile: it is not freed here and is good only while lcms
    // lives.
    const auto* pipeline = static_cast<const cmsPipeline*>(cmsReadTag(lcms.get(), cmsSigAToB0Tag));
    ASSERT_NE(pipeline, nullptr);
    iccLUT16 curves(ours.curves());
    for (uint16_t v = 0; v < 65000; v += 4099) {
        const uint16_t in[4] = {v, uint16_t(65535 - v), uint16_t(v / 2), 40000};
        uint16_t theirs[4], mine[4];
        cmsPipelineEval16(in, theirs, pipeline);
        ASSERT_TRUE(curves.transform_16(in, mine));
        // Both sides work in 16 bits and may round differently, hence the difference of 1.
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(theirs[c], mine[c], 1) << v << " channel " << c;
    }

    // LittleCMS writes the profile anew; ours reads the same linearisation.
    save(file("theirs.icc"), save_profile(lcms.get()));
    CBaselineLinearize back;
    ASSERT_TRUE(back.ReadProfile(file("theirs.icc")));
    EXPECT_EQ(back.media_text(), ours.media_text());
    EXPECT_EQ(back.calibration_state(), ours.calibration_state());
    EXPECT_EQ(back.calibration_time(), ours.calibration_time());
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(table_of(back.curves().input_table(c)), table_of(ours.curves().input_table(c)))
            << c;
    std::vector<uint16_t> a, b;
    ASSERT_TRUE(back.scanned_rgb_data().save(a));
    ASSERT_TRUE(ours.scanned_rgb_data().save(b));
    EXPECT_EQ(a, b);
}

TEST_F(BaselineLinearizeTest, TheCalibrationTimeIsLocalWithSummerTime) {
    // The zone is one hour ahead of UTC and two in summer, from the last Sunday in March to the
    // last in October. Setting the variable is not enough: tzset makes the C library read it.
    const test_support::ScopedEnvironment zone("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
    tzset();
    struct Case {
        std::initializer_list<uint16_t> time;
        std::time_t expected;
    } cases[] = {
        {{2023, 7, 15, 12, 0, 0}, 1689415200}, // 10:00 UTC, summer time
        {{2023, 1, 15, 12, 0, 0}, 1673780400}, // 11:00 UTC
    };
    // Both times are noon on the local clock and differ only in the season. Ignoring summer time
    // would put the July result one hour, or 3600 seconds, too late.
    for (const Case& c : cases) {
        Linearisation p;
        p.extra = {{"calt", dtim_tag(c.time)}};
        save(file("t.icc"), p.bytes());
        CBaselineLinearize l;
        ASSERT_TRUE(l.ReadProfile(file("t.icc")));
        EXPECT_EQ(l.GetProfileTime(), c.expected);
    }
    tzset();
}
