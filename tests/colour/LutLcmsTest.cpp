// Our LUTs against LittleCMS: 'mft2' tags we write evaluated by LittleCMS, and
// version-2 ('mft2') and version-4 ('mAB '/'mBA ') device links and printer
// profiles made by LittleCMS evaluated by us, against cmsDoTransform with
// optimisation off.
//
// Where the two differ and why:
// - Four-input grids: LittleCMS interpolates the first input linearly between
//   two tetrahedral evaluations of the other three; we interpolate in the
//   four-dimensional simplex. Both reproduce a grid that is affine in every
//   cell, so the CMYK fixtures use affine grids (their curves stay curved).
//   Three-input grids are tetrahedral on both sides and any grid will do.
// - Rounding: LittleCMS evaluates a 16-bit pipeline in floats with 16-bit
//   tables, rounding at every stage in its own way; our simplex grids round
//   their result down and place their points at multiples of 65536 div
//   (g − 1). Against the double-precision evaluation of the same tables and
//   grid each side stays within about 2.3 units on these fixtures (half a unit
//   per stage, times the slopes of the curves after it); the bound is the sum
//   of the two, rounded up. The sides differ by up to 3 units, by one unit or
//   more in most pixels.
// - Lab input tables of 'mft2' tags: our reader takes a grid whose L* input
//   table does not reach the top by 0xFF80 to end at L* 100, and stretches the
//   table (LittleCMS reads it as it stands). The version-2 fixtures with Lab
//   input give their L* table that stretch already, as LittleCMS's own
//   version-2 device links do; both sides then read the same grid.
// - Matrix offsets: ours adds them on the 0..65535 scale as they are stored,
//   LittleCMS scales them to the range; the matrix fixture has none.
#include "Lcms.h"
#include "LutTags.h"
#include "ProfileFiles.h"
#include "TagCoding.h"
#include "colour/icc/iccEioBuffer.h"
#include "colour/icc/iccHeader.h"
#include "colour/icc/iccLUT16.h"
#include "colour/icc/iccPortableIO.h"
#include "colour/icc/iccSignature.h"
#include "colour/icc/vcIccLutType.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <random>

using namespace colour_test;

namespace {

struct TransformFreer {
    void operator()(void* t) const { cmsDeleteTransform(t); }
};
using Transform = std::unique_ptr<void, TransformFreer>;

cmsStage* curves_stage(const std::vector<Table>& tables) {
    std::vector<cmsToneCurve*> curves;
    for (const Table& t : tables)
        curves.push_back(
            cmsBuildTabulatedToneCurve16(nullptr, cmsUInt32Number(t.size()), t.data()));
    cmsStage* stage =
        cmsStageAllocToneCurves(nullptr, cmsUInt32Number(curves.size()), curves.data());
    for (cmsToneCurve* c : curves)
        cmsFreeToneCurve(c);
    return stage;
}

cmsStage* clut_stage(int inputs, int outputs, int g, const Table& nodes) {
    return cmsStageAllocCLut16bit(nullptr, cmsUInt32Number(g), cmsUInt32Number(inputs),
                                  cmsUInt32Number(outputs), nodes.data());
}

// out_o = sum_k w_ok·x_k + offset_o with every output inside 0..65535.
double affine(int output, const std::vector<double>& x) {
    double v = 0.1 + 0.05 * output, total = 0.1 + 0.05 * output;
    for (size_t k = 0; k < x.size(); ++k) {
        const double w = (0.15 + 0.1 * double((k + size_t(output)) % 4)) *
                         ((k + size_t(output)) % 3 == 1 ? -1 : 1);
        v += w * x[k];
        total += std::abs(w);
    }
    return 65535 * (v + (total - 0.1 - 0.05 * output)) / (2 * total);
}

std::vector<Table> tables(int count, int entries, double from, double step) {
    std::vector<Table> t;
    for (int c = 0; c < count; ++c)
        t.push_back(rising_table(entries, from + step * c));
    return t;
}

// A-curves (or input tables), CLUT, B-curves (or output tables).
Pipeline curves_clut_curves(int inputs, int outputs, int g, const Table& nodes,
                            std::vector<Table> in, std::vector<Table> out) {
    Pipeline p(cmsPipelineAlloc(nullptr, cmsUInt32Number(inputs), cmsUInt32Number(outputs)));
    cmsPipelineInsertStage(p.get(), cmsAT_END, curves_stage(in));
    cmsPipelineInsertStage(p.get(), cmsAT_END, clut_stage(inputs, outputs, g, nodes));
    cmsPipelineInsertStage(p.get(), cmsAT_END, curves_stage(out));
    return p;
}

Bytes profile_of(cmsProfileClassSignature device_class, cmsColorSpaceSignature space,
                 cmsColorSpaceSignature pcs, double version,
                 const std::vector<std::pair<cmsTagSignature, const cmsPipeline*>>& luts) {
    const Profile profile(cmsCreateProfilePlaceholder(nullptr));
    cmsSetProfileVersion(profile.get(), version);
    cmsSetDeviceClass(profile.get(), device_class);
    cmsSetColorSpace(profile.get(), space);
    cmsSetPCS(profile.get(), pcs);
    for (const auto& [tag, lut] : luts)
        EXPECT_TRUE(cmsWriteTag(profile.get(), tag, lut));
    return save_profile(profile.get());
}

constexpr int bound = 4;

struct Difference {
    int worst = 0;
    size_t pixels = 0;
};

class LutLittleCms : public ::testing::Test {
protected:
    // Our LUT of the profile's tag, read through the profile file.
    std::unique_ptr<vcIccLutType> ours(const Bytes& profile, const char (&tag)[5], bool atob) {
        const std::string path = (folder / "profile.icc").string();
        save(folder / "profile.icc", profile);
        iccPortableIO io;
        EXPECT_TRUE(io.open_read(path));
        std::unique_ptr<vcIccLutType> lut;
        const bool read = atob ? io.read_lut_atob(icc_signature(tag), lut, false)
                               : io.read_lut_btoa(icc_signature(tag), lut, false);
        EXPECT_TRUE(read);
        return lut;
    }

    static Difference compare(vcIccLutType& lut, cmsHTRANSFORM theirs, size_t count = 20000) {
        const int n = lut.input_channels(), m = lut.output_channels();
        const std::vector<uint16_t> in = probe_pixels(n, count);
        std::vector<uint16_t> mine(count * size_t(m)), reference(count * size_t(m));
        EXPECT_TRUE(lut.transform_16_pixels(in.data(), mine.data(), int(count), n, m));
        cmsDoTransform(theirs, in.data(), reference.data(), cmsUInt32Number(count));
        Difference d;
        for (size_t p = 0; p < count; ++p) {
            int worst = 0;
            for (int o = 0; o < m; ++o)
                worst = std::max(worst, std::abs(int(mine[p * size_t(m) + size_t(o)]) -
                                                 int(reference[p * size_t(m) + size_t(o)])));
            d.worst = std::max(d.worst, worst);
            d.pixels += worst != 0;
        }
        return d;
    }

    static Transform link_transform(const Bytes& bytes, cmsUInt32Number in, cmsUInt32Number out) {
        const Profile link = open_profile(bytes);
        return Transform(cmsCreateTransform(link.get(), in, nullptr, out, INTENT_PERCEPTUAL,
                                            cmsFLAGS_NOOPTIMIZE | cmsFLAGS_NOCACHE));
    }

    test_support::TempFolder folder;
};

} // namespace

TEST_F(LutLittleCms, VersionTwoDeviceLinks) {
    const struct {
        const char* name;
        cmsColorSpaceSignature in, out;
        cmsUInt32Number in_format, out_format;
        int inputs, outputs, g;
        bool affine_grid;
    } cases[] = {
        {"RGB to CMYK", cmsSigRgbData, cmsSigCmykData, TYPE_RGB_16, TYPE_CMYK_16, 3, 4, 17, false},
        {"CMYK to CMYK", cmsSigCmykData, cmsSigCmykData, TYPE_CMYK_16, TYPE_CMYK_16, 4, 4, 17,
         true},
        {"CMYK to RGB", cmsSigCmykData, cmsSigRgbData, TYPE_CMYK_16, TYPE_RGB_16, 4, 3, 9, true},
        {"RGB to RGB, 16 points", cmsSigRgbData, cmsSigRgbData, TYPE_RGB_16, TYPE_RGB_16, 3, 3, 16,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Table nodes = grid_nodes(c.inputs, c.outputs, c.g, c.affine_grid ? affine : wavy);
        const Pipeline lut =
            curves_clut_curves(c.inputs, c.outputs, c.g, nodes, tables(c.inputs, 256, 0.6, 0.2),
                               tables(c.outputs, 1024, 1.3, -0.15));
        const Bytes link =
            profile_of(cmsSigLinkClass, c.in, c.out, 2.1, {{cmsSigAToB0Tag, lut.get()}});
        ASSERT_EQ(raw_tag(open_profile(link).get(), cmsSigAToB0Tag).at(3), '2'); // 'mft2'
        const auto mine = ours(link, "A2B0", true);
        ASSERT_TRUE(mine);
        const Transform theirs = link_transform(link, c.in_format, c.out_format);
        ASSERT_TRUE(theirs);
        const Difference d = compare(*mine, theirs.get());
        EXPECT_LE(d.worst, bound) << d.pixels << " pixels differ";
    }
}

TEST_F(LutLittleCms, VersionFourDeviceLinks) {
    // A, CLUT, B and, from RGB to RGB, A, CLUT, M, matrix, B.
    const Table rgb_nodes = grid_nodes(3, 4, 17, wavy);
    const Pipeline rgb_to_cmyk = curves_clut_curves(3, 4, 17, rgb_nodes, tables(3, 256, 0.6, 0.2),
                                                    tables(4, 1024, 1.3, -0.15));
    const Table cmyk_nodes = grid_nodes(4, 4, 9, affine);
    const Pipeline cmyk_to_cmyk = curves_clut_curves(4, 4, 9, cmyk_nodes, tables(4, 512, 0.7, 0.1),
                                                     tables(4, 256, 1.2, -0.1));
    Pipeline five = curves_clut_curves(3, 3, 9, grid_nodes(3, 3, 9, wavy), tables(3, 256, 0.8, 0.1),
                                       tables(3, 256, 1.1, 0.1));
    // Between the CLUT and the B curves: M curves and a matrix that mixes
    // (rows summing to 1 keep the values in range; offsets 0).
    cmsPipelineUnlinkStage(five.get(), cmsAT_END, nullptr);
    cmsPipelineInsertStage(five.get(), cmsAT_END, curves_stage(tables(3, 256, 0.9, 0.1)));
    const double mix[9] = {0.7, 0.2, 0.1, 0.1, 0.8, 0.1, 0.25, 0.25, 0.5};
    cmsPipelineInsertStage(five.get(), cmsAT_END, cmsStageAllocMatrix(nullptr, 3, 3, mix, nullptr));
    cmsPipelineInsertStage(five.get(), cmsAT_END, curves_stage(tables(3, 256, 1.1, 0.1)));
    const struct {
        const char* name;
        const cmsPipeline* lut;
        cmsColorSpaceSignature in, out;
        cmsUInt32Number in_format, out_format;
    } cases[] = {
        {"RGB to CMYK", rgb_to_cmyk.get(), cmsSigRgbData, cmsSigCmykData, TYPE_RGB_16,
         TYPE_CMYK_16},
        {"CMYK to CMYK", cmyk_to_cmyk.get(), cmsSigCmykData, cmsSigCmykData, TYPE_CMYK_16,
         TYPE_CMYK_16},
        {"RGB to RGB with M curves and matrix", five.get(), cmsSigRgbData, cmsSigRgbData,
         TYPE_RGB_16, TYPE_RGB_16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes link = profile_of(cmsSigLinkClass, c.in, c.out, 4.3, {{cmsSigAToB0Tag, c.lut}});
        ASSERT_EQ(raw_tag(open_profile(link).get(), cmsSigAToB0Tag).at(1), 'A'); // 'mAB '
        const auto mine = ours(link, "A2B0", true);
        ASSERT_TRUE(mine);
        EXPECT_EQ(mine->mft_copy(), nullptr);
        const Transform theirs = link_transform(link, c.in_format, c.out_format);
        ASSERT_TRUE(theirs);
        const Difference d = compare(*mine, theirs.get());
        EXPECT_LE(d.worst, bound) << d.pixels << " pixels differ";
    }
}

// A printer profile's A2B0 (CMYK to Lab) and B2A0 (Lab to CMYK) against
// LittleCMS's transforms between it and the Lab profile, Lab in the
// full-range encoding on both sides. LittleCMS interpolates grids with Lab
// input trilinearly, so the B2A0 grid is affine too.
TEST_F(LutLittleCms, PrinterProfilesOfBothVersions) {
    // Version 2 Lab is legacy: L* 100 is 65280, reached by the grid; the
    // B2A0 L* input table carries the stretch (see the note above).
    const Table to_lab_nodes = grid_nodes(4, 3, 9, [](int o, const std::vector<double>& x) {
        return affine(o, x) * (o == 0 ? 65280.0 / 65535 : 1.0);
    });
    const Pipeline to_lab = curves_clut_curves(4, 3, 9, to_lab_nodes, tables(4, 256, 0.8, 0.15),
                                               std::vector<Table>(3, identity_table(256)));
    Table stretched(256);
    for (int i = 0; i < 256; ++i)
        stretched[size_t(i)] = uint16_t(std::min(65535L, std::lround(i * 257.0 * 257 / 256)));
    const Pipeline from_lab = curves_clut_curves(
        3, 4, 17, grid_nodes(3, 4, 17, affine),
        {stretched, identity_table(256), identity_table(256)}, tables(4, 1024, 1.3, -0.15));
    const Pipeline from_lab_v4 =
        curves_clut_curves(3, 4, 17, grid_nodes(3, 4, 17, affine), tables(3, 256, 1.0, 0.0),
                           tables(4, 1024, 1.3, -0.15));
    const Profile lab4(cmsCreateLab4Profile(nullptr));
    for (double version : {2.1, 4.3}) {
        SCOPED_TRACE(version);
        const Bytes printer =
            profile_of(cmsSigOutputClass, cmsSigCmykData, cmsSigLabData, version,
                       {{cmsSigAToB0Tag, to_lab.get()},
                        {cmsSigBToA0Tag, version < 4 ? from_lab.get() : from_lab_v4.get()}});
        const Profile theirs = open_profile(printer);
        const Transform forward(cmsCreateTransform(theirs.get(), TYPE_CMYK_16, lab4.get(),
                                                   TYPE_Lab_16, INTENT_RELATIVE_COLORIMETRIC,
                                                   cmsFLAGS_NOOPTIMIZE | cmsFLAGS_NOCACHE));
        const Transform backward(cmsCreateTransform(lab4.get(), TYPE_Lab_16, theirs.get(),
                                                    TYPE_CMYK_16, INTENT_RELATIVE_COLORIMETRIC,
                                                    cmsFLAGS_NOOPTIMIZE | cmsFLAGS_NOCACHE));
        ASSERT_TRUE(forward && backward);
        const auto a2b = ours(printer, "A2B0", true);
        const auto b2a = ours(printer, "B2A0", false);
        ASSERT_TRUE(a2b && b2a);
        const Difference d_forward = compare(*a2b, forward.get());
        EXPECT_LE(d_forward.worst, bound) << d_forward.pixels << " pixels differ";
        const Difference d_backward = compare(*b2a, backward.get());
        EXPECT_LE(d_backward.worst, bound) << d_backward.pixels << " pixels differ";
    }
}

TEST_F(LutLittleCms, LittleCmsReadsTheTagsWeWrite) {
    const struct {
        const char* name;
        uint32_t in, out;
        cmsUInt32Number in_format, out_format;
        int inputs, outputs, g;
        bool affine_grid;
    } cases[] = {
        {"RGB to CMYK", icc_signature("RGB "), icc_signature("CMYK"), TYPE_RGB_16, TYPE_CMYK_16, 3,
         4, 17, false},
        {"CMYK to CMYK", icc_signature("CMYK"), icc_signature("CMYK"), TYPE_CMYK_16, TYPE_CMYK_16,
         4, 4, 17, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MftTag tag;
        tag.inputs = c.inputs, tag.outputs = c.outputs, tag.grid_points = c.g;
        tag.input_tables = tables(c.inputs, 256, 0.6, 0.2);
        tag.clut = grid_nodes(c.inputs, c.outputs, c.g, c.affine_grid ? affine : wavy);
        tag.output_tables = tables(c.outputs, 4096, 1.3, -0.15);
        iccLUT16 lut(c.in, c.out);
        const Bytes tag_bytes = tag.bytes();
        iccEioBuffer buffer(tag_bytes);
        ASSERT_TRUE(lut.read(&buffer, false));

        const std::string path = (folder / "ours.icc").string();
        iccPortableIO io;
        ASSERT_TRUE(io.open_write(path));
        iccHeader header(0);
        header.set_device_class(icc_signature("link"));
        header.set_color_space(c.in);
        header.set_pcs(c.out);
        ASSERT_TRUE(io.write_header(header));
        ASSERT_TRUE(io.write_lut16(icc_signature("A2B0"), lut));
        ASSERT_TRUE(io.commit());
        io.close();

        const Transform theirs =
            link_transform(load(folder / "ours.icc"), c.in_format, c.out_format);
        ASSERT_TRUE(theirs);
        const size_t count = 20000;
        const std::vector<uint16_t> in = probe_pixels(c.inputs, count);
        std::vector<uint16_t> reference(count * size_t(c.outputs));
        cmsDoTransform(theirs.get(), in.data(), reference.data(), cmsUInt32Number(count));
        int worst = 0;
        for (size_t p = 0; p < count; ++p) {
            uint16_t mine[4];
            ASSERT_TRUE(lut.transform_16(&in[p * size_t(c.inputs)], mine));
            for (int o = 0; o < c.outputs; ++o)
                worst =
                    std::max(worst, std::abs(int(mine[o]) -
                                             int(reference[p * size_t(c.outputs) + size_t(o)])));
        }
        EXPECT_LE(worst, bound);
    }
}

// LittleCMS leaves the id of a version-4 profile zero when it saves one; we
// write the MD5 id, the one LittleCMS computes for the file we wrote.
TEST_F(LutLittleCms, LittleCmsProfilesAreWrittenBackWithTheirIds) {
    const Profile srgb(cmsCreate_sRGBProfile());
    const Profile lab2(cmsCreateLab2Profile(nullptr));
    for (const Profile* profile : {&srgb, &lab2}) {
        const Bytes bytes = save_profile(profile->get());
        SCOPED_TRACE(bytes[8]);
        save(folder / "theirs.icc", bytes);
        iccPortableIO io;
        ASSERT_TRUE(io.open_read((folder / "theirs.icc").string()));
        ASSERT_TRUE(io.write_file((folder / "again.icc").string()));
        Bytes again = load(folder / "again.icc");
        const Bytes id(again.begin() + 84, again.begin() + 100);
        const Profile reopened = open_profile(again);
        ASSERT_TRUE(cmsMD5computeID(reopened.get()));
        Bytes expected(16);
        cmsGetHeaderProfileID(reopened.get(), expected.data());
        EXPECT_EQ(id, bytes[8] >= 4 ? expected : Bytes(16, 0));
        std::fill_n(again.begin() + 84, 16, uint8_t(0));
        EXPECT_TRUE(same_bytes(again, bytes));
    }
}
