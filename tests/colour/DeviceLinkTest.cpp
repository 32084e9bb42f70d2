/*
 * Reads device link profiles from disk and checks which parts a link needs, which it can do
 * without, and what it keeps when reading fails. Most profiles are assembled here tag by tag, so
 * that single parts can be left out or altered; one is written by LittleCMS to test against a
 * foreign encoder. The fixture saves the bytes to a temporary file, reads them and closes the file
 * before a test looks at the link.
 */
#include "colour/icc/iccDeviceLink.h"

#include "Lcms.h"
#include "LutTags.h"
#include "ProfileFiles.h"
#include "TagCoding.h"
#include "colour/icc/iccDescription.h"
#include "colour/icc/iccHeader.h"
#include "colour/icc/iccMultiLocalizedUnicode.h"
#include "colour/icc/iccPortableIO.h"
#include "colour/icc/iccSequenceDesc.h"
#include "colour/icc/iccSignature.h"
#include "colour/icc/vcIccLutType.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace colour_test;

namespace {

Bytes desc_tag(const char* text) {
    iccDescription d;
    d.set_ascii(text);
    return encode(d);
}

// The number of records is what the tests later expect from the link's sequence count.
Bytes pseq_tag(int records) {
    iccSequenceDesc s;
    for (int k = 0; k < records; ++k)
        s.add_default_record();
    return encode(s);
}

Bytes text_tag(const std::string& text) {
    return ByteBuilder().sig("text").u32(0).text(text).u8(0);
}

// One English record.
Bytes mluc_tag(const std::u16string& text) {
    // The text starts at offset 28: 16 bytes for signature, reserved field, record count and
    // record size, then one 12-byte record. Its length is in bytes, two per UTF-16 unit, so the
    // ten characters of "Warm proof" give 20.
    ByteBuilder b;
    b.sig("mluc")
        .u32(0)
        .u32(1)
        .u32(12)
        .text("en")
        .text("US")
        .u32(uint32_t(2 * text.size()))
        .u32(28);
    for (char16_t c : text)
        b.u16(c);
    return b;
}

// Uses a non-linear input curve and a varying grid, so the tables are not a plain identity.
MftTag lut(int inputs, int outputs) {
    MftTag t;
    t.inputs = inputs;
    t.outputs = outputs;
    for (int c = 0; c < inputs; ++c)
        t.input_tables.push_back(rising_table(256, 1.2));
    for (int c = 0; c < outputs; ++c)
        t.output_tables.push_back(identity_table(256));
    t.clut = grid_nodes(inputs, outputs, 2, wavy);
    return t;
}

// Describes a complete CMYK to CMYK link by default; a test changes only what it is about. The
// output count is separate from the pcs signature, so both must be changed together, as with "Lab
// " and 3.
struct Link {
    const char* device = "link";
    const char* pcs = "CMYK";
    int outputs = 4;
    bool with_desc = true, with_lut = true, with_pseq = true, with_cprt = true;

    Bytes bytes() const {
        // Five characters are copied, four of the signature and the terminating zero, so device
        // and pcs must be exactly four long; "Lab " therefore keeps its trailing space.
        char d[5], p[5];
        std::copy_n(device, 5, d), std::copy_n(pcs, 5, p);
        std::vector<RawTag> tags;
        if (with_desc)
            tags.push_back({"desc", desc_tag("Proof link")});
        if (with_lut)
            tags.push_back({"A2B0", lut(4, outputs).bytes()});
        // Written in every variant, with three inputs and one output, so it can be told from the
        // four-input transform.
        tags.push_back({"gamt", lut(3, 1).bytes()});
        if (with_pseq)
            tags.push_back({"pseq", pseq_tag(2)});
        tags.push_back({"oslL", mluc_tag(u"Warm proof")});
        if (with_cprt)
            tags.push_back({"cprt", text_tag("Copyright the print shop")});
        return profile_file(header_bytes(0x02100000, d, "CMYK", p), tags);
    }
};

class DeviceLinkTest : public ::testing::Test {
protected:
    // Reads the bytes as a profile file into link.
    bool read(const Bytes& bytes, iccDeviceLink& link) {
        // Each call overwrites the same file, so a test can read several variants in turn.
        const std::string path = (folder_ / "link.icc").string();
        save(path, bytes);
        iccPortableIO profile;
        EXPECT_TRUE(profile.open_read(path));
        const bool ok = link.read(profile);
        // The profile is closed and gone before the caller inspects the link, so the link has to
        // hold its parts itself.
        profile.close();
        return ok;
    }
    test_support::TempFolder folder_;
};

} // namespace

TEST_F(DeviceLinkTest, StartsEmpty) {
    iccDeviceLink link;
    EXPECT_EQ(link.header(), nullptr);
    EXPECT_EQ(link.transform(), nullptr);
    EXPECT_EQ(link.input_channels(), 0);
    EXPECT_EQ(link.copyright(), default_copyright_text);
}

TEST_F(DeviceLinkTest, ReadsEveryPart) {
    iccDeviceLink link;
    ASSERT_TRUE(read(Link().bytes(), link));
    ASSERT_NE(link.header(), nullptr);
    EXPECT_EQ(link.header()->device_class(), icc_signature("link"));
    EXPECT_EQ(link.description()->ascii_string(), "Proof link");
    ASSERT_NE(link.transform(), nullptr);
    EXPECT_EQ(link.input_channels(), 4);
    EXPECT_EQ(link.transform()->output_channels(), 4);
    ASSERT_NE(link.gamut(), nullptr);
    EXPECT_EQ(link.gamut()->input_channels(), 3);
    EXPECT_EQ(link.sequence()->count(), 2u);
    ASSERT_NE(link.localized_texts(), nullptr);
    EXPECT_EQ(link.localized_texts()->entries().at(0).text, L"Warm proof");
    EXPECT_EQ(link.copyright(), "Copyright the print shop");
    ASSERT_NE(link.scratch(), nullptr);
    // Index 3 is the last slot for four input channels; no value is checked, only that it can be
    // written.
    link.scratch()[3] = 7; // one value per input channel
}

TEST_F(DeviceLinkTest, MissingAndWrongParts) {
    struct Case {
        const char* name;
        Link link;
        bool ok;
        size_t sequence_records;
        std::string copyright;
        bool has_transform;
    };
    std::vector<Case> cases(5);
    cases[0] = {"no pseq", {}, true, 0, "Copyright the print shop", true};
    cases[0].link.with_pseq = false;
    cases[1] = {"no cprt", {}, true, 2, default_copyright_text, true};
    cases[1].link.with_cprt = false;
    // Every tag is present here, so it is the header that makes read return false, and the parts
    // are still loaded.
    cases[2] = {"a printer profile", {}, false, 2, "Copyright the print shop", true};
    cases[2].link.device = "prtr";
    cases[2].link.pcs = "Lab ";
    cases[2].link.outputs = 3;
    cases[3] = {"no description", {}, false, 2, "Copyright the print shop", true};
    cases[3].link.with_desc = false;
    cases[4] = {"no transform", {}, false, 2, "Copyright the print shop", false};
    cases[4].link.with_lut = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        iccDeviceLink link;
        EXPECT_EQ(read(c.link.bytes(), link), c.ok);
        // The sequence object exists even without a pseq tag; it then has no records.
        ASSERT_NE(link.sequence(), nullptr);
        EXPECT_EQ(link.sequence()->count(), c.sequence_records);
        EXPECT_EQ(link.copyright(), c.copyright);
        EXPECT_EQ(link.transform() != nullptr, c.has_transform);
        EXPECT_NE(link.header(), nullptr) << "the parts read are kept";
    }
}

TEST_F(DeviceLinkTest, ReadsALittleCmsDeviceLink) {
    // Curves, a 9-point CLUT and curves, written by LittleCMS as a version 2
    // link with its own description, copyright and sequence.
    cmsPipeline* pipeline = cmsPipelineAlloc(nullptr, 4, 4);
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 1.8);
    cmsToneCurve* curves[4] = {gamma, gamma, gamma, gamma};
    cmsPipelineInsertStage(pipeline, cmsAT_END, cmsStageAllocToneCurves(nullptr, 4, curves));
    // No table is passed, so the nodes hold nothing useful until the sampler below fills them.
    cmsStage* clut = cmsStageAllocCLut16bit(nullptr, 9, 4, 4, nullptr);
    cmsStageSampleCLut16bit(
        clut,
        [](const cmsUInt16Number in[], cmsUInt16Number out[], void*) -> cmsInt32Number {
            // Mixes half of a channel with a quarter of the next, wrapping from the fourth to the
            // first, so swapped channels would show. Full inputs give 32767 + 16383 = 49150, which
            // cannot overflow 16 bits.
            for (int c = 0; c < 4; ++c)
                out[c] = cmsUInt16Number(in[c] / 2 + in[(c + 1) % 4] / 4);
            // A zero would stop the sampling.
            return 1;
        },
        nullptr, 0);
    cmsPipelineInsertStage(pipeline, cmsAT_END, clut);
    cmsPipelineInsertStage(pipeline, cmsAT_END, cmsStageAllocToneCurves(nullptr, 4, curves));
    // The curve stages hold their own copies, so the curve can go once both are allocated. The
    // stages themselves now belong to the pipeline.
    cmsFreeToneCurve(gamma);

    const Profile made(cmsCreateProfilePlaceholder(nullptr));
    cmsSetProfileVersion(made.get(), 2.1);
    cmsSetDeviceClass(made.get(), cmsSigLinkClass);
    cmsSetColorSpace(made.get(), cmsSigCmykData);
    cmsSetPCS(made.get(), cmsSigCmykData);
    for (const auto& [tag, words] : {std::pair{cmsSigProfileDescriptionTag, "LittleCMS link"},
                                     std::pair{cmsSigCopyrightTag, "Public domain"}}) {
        cmsMLU* text = cmsMLUalloc(nullptr, 1);
        cmsMLUsetASCII(text, "en", "US", words);
        EXPECT_TRUE(cmsWriteTag(made.get(), tag, text));
        // Writing the tag stored a copy, so the text can be freed at once.
        cmsMLUfree(text);
    }
    EXPECT_TRUE(cmsWriteTag(made.get(), cmsSigAToB0Tag, pipeline));
    const Bytes bytes = save_profile(made.get());

    iccDeviceLink link;
    ASSERT_TRUE(read(bytes, link));
    EXPECT_EQ(link.description()->ascii_string(), "LittleCMS link");
    EXPECT_EQ(link.copyright(), "Public domain");
    EXPECT_EQ(link.sequence()->count(), 0u) << "none in the file";
    ASSERT_EQ(link.input_channels(), 4);
    for (uint16_t v = 0; v < 65000; v += 3011) {
        // The channels rise, fall, rise at half speed and stand still, so the samples cross the
        // grid off its diagonal; v = 3011 gives 3011, 62524, 1505 and 30000.
        const uint16_t in[4] = {v, uint16_t(65535 - v), uint16_t(v / 2), 30000};
        uint16_t expected[4], got[4];
        cmsPipelineEval16(in, expected, pipeline);
        ASSERT_TRUE(link.transform()->transform_16(in, got));
        // Four units of 65535 are about 0.006 %, room for rounding differences between the two
        // evaluations.
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(got[c], expected[c], 4) << v << " channel " << c;
    }
    cmsPipelineFree(pipeline);
}
