// Our LUTs of ICC profiles that Debian ships (Ghostscript's own, icc-profiles-
// free, colord-data; scripts/install-deps.sh installs them) against
// LittleCMS's evaluation of the same tag as it is stored (cmsReadTag), pixel
// for pixel.
//
// How far the two may differ: our grids place point k at k·(65536 div
// (g − 1)), LittleCMS at k·65535 / (g − 1), up to one unit of the grid's input
// apart, which the steep grids of real profiles turn into several output
// units; LittleCMS's pipeline gets a scale before its CLUT that moves its
// points onto ours. What is left is rounding: the bound the LUT tests use
// against LittleCMS at the grid's output (see LutLcmsTest.cpp: each side's
// rounding, summed), plus our rounding of the grid's inputs to 16 bits (half a
// unit on each, after the matrix and the input tables) times the grid's
// steepest slope, all times the steepest output table of the tag.
//
// The cases are those where a tag's own encoding matters:
// - an 'mft2' tag with XYZ input carries a matrix that is applied to the
//   input before the input tables;
// - an 'mft1' tag with Lab input reads 8-bit Lab, which widened by 257 is the
//   full-range encoding: nothing is converted to the legacy one;
// - an 'mft2' tag with Lab on both sides stays in the legacy encoding, which
//   our LUT types take in and give out in the full-range one.
#include "Lcms.h"
#include "colour/icc/Lirp16.h"
#include "colour/icc/MdGrid16.h"
#include "colour/icc/iccCurve.h"
#include "colour/icc/iccHeader.h"
#include "colour/icc/iccLUT16.h"
#include "colour/icc/iccLabEncoding.h"
#include "colour/icc/iccPortableIO.h"
#include "colour/icc/iccProfileIO.h"
#include "colour/icc/iccSignature.h"
#include "colour/icc/vcIccLutType.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

using namespace colour_test;

namespace {

// At the grid's output: LutLcmsTest.cpp.
constexpr double lut_bound = 4;

// The steepest rise between neighbouring nodes of the grid, per unit of its
// input.
double grid_slope(const iccLUT16& lut) {
    const MdGrid16& grid = *lut.grid();
    const size_t g = size_t(lut.grid_points()), n = size_t(lut.input_channels()),
                 m = size_t(lut.output_channels());
    const double step = double(65536 / (g - 1));
    size_t nodes = 1;
    for (size_t i = 0; i < n; ++i)
        nodes *= g;
    double steepest = 0;
    for (size_t stride = 1; stride < nodes; stride *= g)
        for (size_t node = 0; node + stride < nodes; ++node)
            if ((node / stride) % g != g - 1)
                for (size_t o = 0; o < m; ++o)
                    steepest =
                        std::max(steepest, std::abs(double(grid.table()[(node + stride) * m + o]) -
                                                    double(grid.table()[node * m + o])) /
                                               step);
    return steepest;
}

// The steepest rise of an output table, measured over 256 units.
double output_slope(const iccLUT16& lut) {
    double steepest = 1;
    for (int o = 0; o < lut.output_channels(); ++o)
        for (uint32_t v = 0; v + 256 <= 65535; v += 64)
            steepest = std::max(steepest,
                                (double(lut.output_table(o)->lirp().evaluate(uint16_t(v + 256))) -
                                 lut.output_table(o)->lirp().evaluate(uint16_t(v))) /
                                    256);
    return steepest;
}

// Lab in the full-range encoding for our side; LittleCMS's raw pipeline of an
// 'mft2' tag takes and gives the legacy one.
enum class LabSide { none, full_range, legacy };

struct ShippedTag {
    const char* name;
    const char* path;
    uint32_t tag;
    bool atob;
    const char* type; // the tag type the case is about
    LabSide lab_in, lab_out;
};

const ShippedTag shipped_tags[] = {
    {"Ghostscript ps_cmyk B2A0: XYZ to CMYK with a matrix",
     "/usr/share/color/icc/ghostscript/ps_cmyk.icc", icc_signature("B2A0"), false, "mft2",
     LabSide::none, LabSide::none},
    {"Ghostscript gray_to_k B2A0: XYZ to CMYK with a matrix",
     "/usr/share/color/icc/ghostscript/gray_to_k.icc", icc_signature("B2A0"), false, "mft2",
     LabSide::none, LabSide::none},
    {"Ghostscript default_cmyk B2A0: 8-bit Lab to CMYK",
     "/usr/share/color/icc/ghostscript/default_cmyk.icc", icc_signature("B2A0"), false, "mft1",
     LabSide::full_range, LabSide::none},
    {"icc-profiles-free ITULab A2B0: 16-bit Lab to Lab", "/usr/share/color/icc/ITULab.icc",
     icc_signature("A2B0"), true, "mft2", LabSide::legacy, LabSide::legacy},
};

uint16_t to_legacy(LabSide side, size_t channel, uint16_t v) {
    return side == LabSide::legacy && channel < 3 ? icc_lab::full_to_legacy(v) : v;
}

uint16_t from_legacy(LabSide side, size_t channel, uint16_t v) {
    return side == LabSide::legacy && channel < 3 ? icc_lab::legacy_to_full(v) : v;
}

// The stages of lut with a scale by 65535 / ((g − 1)·(65536 div (g − 1)))
// before its CLUT.
Pipeline on_our_grid_points(const cmsPipeline& lut, int grid_points) {
    const cmsUInt32Number inputs = cmsPipelineInputChannels(&lut),
                          outputs = cmsPipelineOutputChannels(&lut);
    Pipeline scaled(cmsPipelineAlloc(nullptr, inputs, outputs));
    const double last_point = double((grid_points - 1) * (65536 / (grid_points - 1)));
    for (cmsStage* stage = cmsPipelineGetPtrToFirstStage(&lut); stage != nullptr;
         stage = cmsStageNext(stage)) {
        if (cmsStageType(stage) == cmsSigCLutElemType) {
            const cmsUInt32Number k = cmsStageInputChannels(stage);
            std::vector<double> diagonal(size_t(k * k), 0.0);
            for (cmsUInt32Number i = 0; i < k; ++i)
                diagonal[size_t(i * k + i)] = 65535.0 / last_point;
            cmsPipelineInsertStage(scaled.get(), cmsAT_END,
                                   cmsStageAllocMatrix(nullptr, k, k, diagonal.data(), nullptr));
        }
        cmsPipelineInsertStage(scaled.get(), cmsAT_END, cmsStageDup(stage));
    }
    return scaled;
}

std::unique_ptr<vcIccLutType> our_lut(const ShippedTag& c) {
    iccPortableIO io;
    if (!io.open_read(c.path))
        return nullptr;
    std::unique_ptr<vcIccLutType> lut;
    const bool read =
        c.atob ? io.read_lut_atob(c.tag, lut, false) : io.read_lut_btoa(c.tag, lut, false);
    return read ? std::move(lut) : nullptr;
}

} // namespace

TEST(LutShippedProfiles, AgreeWithLittleCmsOnTheSameTag) {
    for (const ShippedTag& c : shipped_tags) {
        SCOPED_TRACE(c.name);
        if (!std::filesystem::exists(c.path))
            GTEST_FAIL() << c.path << " is missing: run scripts/install-deps.sh";
        const Profile profile(cmsOpenProfileFromFile(c.path, "r"));
        ASSERT_TRUE(profile);
        const cmsTagSignature signature = cmsTagSignature(c.tag);
        ASSERT_EQ(
            std::string(reinterpret_cast<const char*>(raw_tag(profile.get(), signature).data()), 4),
            c.type);
        const auto* theirs = static_cast<const cmsPipeline*>(cmsReadTag(profile.get(), signature));
        ASSERT_NE(theirs, nullptr);
        const std::unique_ptr<vcIccLutType> mine = our_lut(c);
        ASSERT_TRUE(mine);

        const size_t n = size_t(mine->input_channels()), m = size_t(mine->output_channels());
        const iccLUT16& copy = *mine->mft_copy();
        const double bound = (lut_bound + 0.5 * double(n) * grid_slope(copy)) * output_slope(copy);
        ASSERT_EQ(n, cmsPipelineInputChannels(theirs));
        ASSERT_EQ(m, cmsPipelineOutputChannels(theirs));
        const size_t count = 20000;
        const std::vector<uint16_t> in = probe_pixels(int(n), count);
        std::vector<uint16_t> ours(count * m);
        ASSERT_TRUE(mine->transform_16_pixels(in.data(), ours.data(), int(count), int(n), int(m)));
        const Pipeline reference = on_our_grid_points(*theirs, copy.grid_points());

        int worst = 0;
        size_t worst_pixel = 0;
        for (size_t p = 0; p < count; ++p) {
            cmsUInt16Number their_in[cmsMAXCHANNELS], their_out[cmsMAXCHANNELS];
            for (size_t i = 0; i < n; ++i)
                their_in[i] = to_legacy(c.lab_in, i, in[p * n + i]);
            cmsPipelineEval16(their_in, their_out, reference.get());
            for (size_t o = 0; o < m; ++o) {
                const int d =
                    std::abs(int(ours[p * m + o]) - int(from_legacy(c.lab_out, o, their_out[o])));
                if (d > worst)
                    worst = d, worst_pixel = p;
            }
        }
        EXPECT_LE(worst, bound) << "worst at pixel " << worst_pixel << " (" << in[worst_pixel * n]
                                << ", " << in[worst_pixel * n + 1] << ", "
                                << in[worst_pixel * n + 2] << ")";
    }
}

// The 8-bit paths of the same tags give what the 16-bit ones give for the
// bytes widened, within one unit of the rounding to 8 bits: our LUT type's
// (Lab as full range: bytes widen by 257) and the mft copy's own (the table's
// encoding: legacy Lab bytes widen by 256, the 8-bit Lab of an 'mft1' by 257).
TEST(LutShippedProfiles, EightBitPixelsFollowTheSixteenBitPath) {
    for (const ShippedTag& c : shipped_tags) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<vcIccLutType> mine = our_lut(c);
        ASSERT_TRUE(mine);
        iccLUT16 copy(*mine->mft_copy());
        const bool legacy_in = c.lab_in == LabSide::legacy,
                   legacy_out = c.lab_out == LabSide::legacy;
        const size_t n = size_t(mine->input_channels()), m = size_t(mine->output_channels());
        std::mt19937 random(31);
        for (int p = 0; p < 4000; ++p) {
            uint8_t in8[4] = {}, out8[4] = {}, copy8[4] = {};
            uint16_t in16[4] = {}, out16[4] = {}, table_in16[4] = {}, copy16[4] = {};
            for (size_t i = 0; i < n; ++i) {
                in8[i] = uint8_t(random());
                in16[i] = uint16_t(257 * in8[i]);
                table_in16[i] = uint16_t((legacy_in && i < 3 ? 256 : 257) * in8[i]);
            }
            ASSERT_TRUE(mine->transform_8(in8, out8));
            ASSERT_TRUE(mine->transform_16(in16, out16));
            ASSERT_TRUE(copy.transform_8(in8, copy8));
            ASSERT_TRUE(copy.transform_16(table_in16, copy16));
            for (size_t o = 0; o < m; ++o) {
                ASSERT_NEAR(out8[o], (out16[o] + 128) / 257, 1) << "channel " << o;
                const int widening = legacy_out && o < 3 ? 256 : 257;
                ASSERT_NEAR(copy8[o], std::min(255, (copy16[o] + widening / 2) / widening), 1)
                    << "channel " << o << " of the mft copy";
            }
        }
    }
}

// The element model's 16-bit evaluation of an 'mft' tag with XYZ input runs
// the tag's matrix before its input tables, as the pixel path does: both agree
// with LittleCMS within the pixel path's bound. Without the matrix the model
// read XYZ as if it had been mixed already.
TEST(LutShippedProfiles, TheElementModelOfAnXyzInputTagAppliesItsMatrix) {
    int with_matrix = 0;
    for (const ShippedTag& c : shipped_tags) {
        const std::unique_ptr<vcIccLutType> mine = our_lut(c);
        ASSERT_TRUE(mine) << c.name;
        if (!mine->mft_copy()->applies_matrix())
            continue;
        ++with_matrix;
        SCOPED_TRACE(c.name);
        const Profile profile(cmsOpenProfileFromFile(c.path, "r"));
        ASSERT_TRUE(profile);
        const auto* theirs =
            static_cast<const cmsPipeline*>(cmsReadTag(profile.get(), cmsTagSignature(c.tag)));
        ASSERT_NE(theirs, nullptr);
        const iccLUT16& copy = *mine->mft_copy();
        const Pipeline reference = on_our_grid_points(*theirs, copy.grid_points());
        const size_t n = size_t(mine->input_channels()), m = size_t(mine->output_channels());
        const double bound = (lut_bound + 0.5 * double(n) * grid_slope(copy)) * output_slope(copy);
        const size_t count = 20000;
        const std::vector<uint16_t> in = probe_pixels(int(n), count);
        int worst = 0, worst_from_pixels = 0;
        for (size_t p = 0; p < count; ++p) {
            uint16_t evaluated[cmsMAXCHANNELS] = {}, pixel[cmsMAXCHANNELS] = {},
                     their_out[cmsMAXCHANNELS] = {};
            cmsUInt16Number their_in[cmsMAXCHANNELS] = {};
            std::copy_n(&in[p * n], n, their_in);
            ASSERT_TRUE(mine->evaluate_16(&in[p * n], evaluated));
            ASSERT_TRUE(mine->transform_16(&in[p * n], pixel));
            cmsPipelineEval16(their_in, their_out, reference.get());
            for (size_t o = 0; o < m; ++o) {
                worst = std::max(worst, std::abs(int(evaluated[o]) - int(their_out[o])));
                worst_from_pixels =
                    std::max(worst_from_pixels, std::abs(int(evaluated[o]) - int(pixel[o])));
            }
        }
        EXPECT_LE(worst, bound) << "against LittleCMS";
        EXPECT_LE(worst_from_pixels, 1) << "against the pixel path";
    }
    EXPECT_EQ(with_matrix, 2) << "the two XYZ-input tags carry a matrix other than the identity";
}

// An 'mft1' LUT with Lab written back (always as 'mft2') and read again gives
// the colours it gave. Its Lab input tables read 8-bit Lab widened, the
// 'mft2' tables the legacy encoding: written as they stood, L* 100 landed a
// table entry short of the top (1,533 units off on this profile's B2A0).
TEST(LutShippedProfiles, AnEightBitLabLutWrittenBackGivesTheSameColours) {
    const ShippedTag tags[] = {
        {"default_cmyk B2A0: 8-bit Lab in", "/usr/share/color/icc/ghostscript/default_cmyk.icc",
         icc_signature("B2A0"), false, "mft1", LabSide::full_range, LabSide::none},
        {"default_cmyk B2A1: 8-bit Lab in", "/usr/share/color/icc/ghostscript/default_cmyk.icc",
         icc_signature("B2A1"), false, "mft1", LabSide::full_range, LabSide::none},
    };
    test_support::TempFolder folder;
    for (const ShippedTag& c : tags) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<vcIccLutType> original = our_lut(c);
        ASSERT_TRUE(original);
        const iccLUT16& copy = *original->mft_copy();
        ASSERT_TRUE(copy.is_8bit());

        const std::string path = (folder / "again.icc").string();
        {
            iccPortableIO io;
            ASSERT_TRUE(io.open_write(path));
            iccHeader header(0);
            header.set_device_class(icc_signature("prtr"));
            header.set_color_space(icc_signature("CMYK"));
            header.set_pcs(icc_signature("Lab "));
            ASSERT_TRUE(io.write_header(header));
            ASSERT_TRUE(io.write_lut16(c.tag, copy));
            ASSERT_TRUE(io.commit());
            io.close();
        }
        ShippedTag again = c;
        again.path = path.c_str();
        const std::unique_ptr<vcIccLutType> read_back = our_lut(again);
        ASSERT_TRUE(read_back);
        ASSERT_FALSE(read_back->mft_copy()->is_8bit());

        const size_t n = 3, m = 4, count = 20000;
        std::vector<uint16_t> in = probe_pixels(int(n), count);
        // The corners and the grey axis up to L* 100, where the shift was.
        for (const uint16_t l : {uint16_t(0), uint16_t(32768), uint16_t(65280), uint16_t(65535)})
            in.insert(in.end(), {l, 32896, 32896});
        const size_t pixels = in.size() / n;
        std::vector<uint16_t> before(pixels * m), after(pixels * m);
        ASSERT_TRUE(
            original->transform_16_pixels(in.data(), before.data(), int(pixels), int(n), int(m)));
        ASSERT_TRUE(
            read_back->transform_16_pixels(in.data(), after.data(), int(pixels), int(n), int(m)));
        // The tables re-sampled at 4096 legacy positions give each Lab input
        // back within its rounding to 16 bits: half a unit per input through
        // the grid at its steepest, with the grid's own rounding, through the
        // output tables. Unconverted, the L* 100 end lay a table entry short.
        const double bound = (lut_bound + 0.5 * double(n) * grid_slope(copy)) * output_slope(copy);
        int worst = 0;
        size_t worst_pixel = 0;
        for (size_t k = 0; k < before.size(); ++k)
            if (const int d = std::abs(int(before[k]) - int(after[k])); d > worst)
                worst = d, worst_pixel = k / m;
        EXPECT_LE(worst, bound) << "worst at (" << in[worst_pixel * n] << ", "
                                << in[worst_pixel * n + 1] << ", " << in[worst_pixel * n + 2]
                                << ")";
    }
}
