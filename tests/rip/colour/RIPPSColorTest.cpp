// The interpreter's colour set-up: which page devices it converts for, the
// processor or curve it makes for them, and the in-place conversions of 8-
// and 16-bit runs, interleaved and planar, with the 8-bit-in-16 scaling.
#include "rip/RIPPSColor.h"

#include "ColourFixtures.h"
#include "foundation/HvObject.h"
#include "foundation/InterfacePtr.h"
#include "foundation/TextCatalogue.h"
#include "foundation/osl_exception.h"
#include "support/FakePageDevice.h"
#include "support/LogFixture.h"
#include "support/WidePath.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>

#include <string>

namespace {

using namespace colour_stage_test;

using test_support::FakePageDevice;

const std::vector<uint8_t> levels = {0, 1, 128, 254, 255};

std::vector<uint8_t> complement(std::vector<uint8_t> samples) {
    for (uint8_t& v : samples)
        v = uint8_t(255 - v);
    return samples;
}

// Each level on all four channels of a pixel.
std::vector<uint8_t> level_pixels() {
    std::vector<uint8_t> pixels;
    for (uint8_t v : levels)
        pixels.insert(pixels.end(), 4, v);
    return pixels;
}

class RIPPSColorTest : public ::testing::Test {
protected:
    RIPPSColorTest() {
        EXPECT_TRUE(test_support::open_english_catalogue());
        write_device_link(link_, 4);
        save_tweak(L"Grey curve", L"", 90);
        device_->target_profile = "Short Run Color";
        device_->paper_profile = "Bond Paper";
    }

    bool set_up() { return colour_->SetUp(device_.get()); }

    // The interleaved pixels as four planes, converted in one call: each
    // must come out as expected (interleaved) says.
    void expect_planes_convert_to(const std::vector<uint8_t>& pixels,
                                  const std::vector<uint8_t>& expected) {
        const size_t count = pixels.size() / 4;
        std::array<std::vector<uint8_t>, 4> planes;
        for (size_t c = 0; c < 4; ++c)
            for (size_t i = 0; i < count; ++i)
                planes[c].push_back(pixels[i * 4 + c]);
        colour_->ConvertPlanar8(int32_t(count), 0, planes[0].data(), planes[1].data(),
                                planes[2].data(), planes[3].data());
        for (size_t i = 0; i < count; ++i)
            for (size_t c = 0; c < 4; ++c)
                if (planes[c][i] != expected[i * 4 + c]) {
                    ADD_FAILURE() << "pixel " << i << ", plane " << c << ": " << int(planes[c][i])
                                  << " against " << int(expected[i * 4 + c]);
                    return;
                }
    }

    // Every conversion of the four pixels of the levels; each answers what
    // it made of them, as 8-bit values.
    struct Converted {
        std::vector<uint8_t> interleaved8, planar8, interleaved16, planar16;
    };
    Converted convert_levels(int32_t maximum = 255) {
        Converted out;
        out.interleaved8 = level_pixels();
        colour_->ConvertInterleaved8(5, 0, out.interleaved8.data());

        std::vector<uint8_t> planes[4] = {levels, levels, levels, levels};
        colour_->ConvertPlanar8(5, 0, planes[0].data(), planes[1].data(), planes[2].data(),
                                planes[3].data());
        for (size_t i = 0; i < levels.size(); ++i)
            for (auto& plane : planes)
                out.planar8.push_back(plane[i]);

        const auto wide = [maximum](uint8_t v) { return uint16_t(maximum == 255 ? v : v * 257); };
        const auto back = [maximum](uint16_t v) { return uint8_t(maximum == 255 ? v : v / 257); };
        std::vector<uint16_t> samples;
        for (uint8_t v : level_pixels())
            samples.push_back(wide(v));
        colour_->ConvertInterleaved16(5, 0, maximum, samples.data());
        for (uint16_t v : samples)
            out.interleaved16.push_back(back(v));

        std::vector<uint16_t> wide_planes[4];
        for (auto& plane : wide_planes)
            for (uint8_t v : levels)
                plane.push_back(wide(v));
        colour_->ConvertPlanar16(5, 0, maximum, wide_planes[0].data(), wide_planes[1].data(),
                                 wide_planes[2].data(), wide_planes[3].data());
        for (size_t i = 0; i < levels.size(); ++i)
            for (auto& plane : wide_planes)
                out.planar16.push_back(back(plane[i]));
        return out;
    }

    void expect_all(const Converted& got, const std::vector<uint8_t>& expected) {
        EXPECT_EQ(got.interleaved8, expected);
        EXPECT_EQ(got.planar8, expected);
        EXPECT_EQ(got.interleaved16, expected);
        EXPECT_EQ(got.planar16, expected);
    }

    test_support::ScopedProgramFolder folder_;
    std::filesystem::path link_ = folder_ / "separations link.icc";
    InterfacePtr<FakePageDevice> device_{new HvObject<FakePageDevice>(), false};
    InterfacePtr<RIPPSColor> colour_{new HvObject<RIPPSColor>(), false};
};

TEST_F(RIPPSColorTest, AnswersItsOwnInterfaces) {
    for (const char* name : {IHvUnknown::interface_name, IHvPSColor::interface_name}) {
        void* face = colour_->QueryInterface(name);
        EXPECT_NE(face, nullptr) << name;
        if (face != nullptr)
            colour_->Release();
    }
    EXPECT_EQ(colour_->QueryInterface("IHvPSPageDevice"), nullptr);
}

TEST_F(RIPPSColorTest, PageDevicesItLeavesAlone) {
    ScopedComplementEngine engine;
    const struct {
        const char* name;
        std::function<void(FakePageDevice&)> change;
    } cases[] = {
        {"pre-separated", [](FakePageDevice& d) { d.pre_separated = true; }},
        {"the interpreter's flag", [](FakePageDevice& d) { d.value_20 = true; }},
        {"no paper profile", [](FakePageDevice& d) { d.paper_profile.clear(); }},
        {"no target profile", [](FakePageDevice& d) { d.target_profile.clear(); }},
        {"RGB", [](FakePageDevice& d) { d.colour_model = "DeviceRGB"; }},
        {"CMY", [](FakePageDevice& d) { d.colour_model = "DeviceCMY"; }},
        {"grey without a tweak", [](FakePageDevice& d) { d.colour_model = "DeviceGray"; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A set-up that converted comes first: the one that answers false must undo it.
        device_->colour_model = "DeviceCMYK";
        ASSERT_TRUE(set_up());
        InterfacePtr<FakePageDevice> device(new HvObject<FakePageDevice>(), false);
        device->target_profile = "Short Run Color";
        device->paper_profile = "Bond Paper";
        c.change(*device.get());
        EXPECT_FALSE(colour_->SetUp(device.get()));
        expect_all(convert_levels(), level_pixels());
    }
    EXPECT_FALSE(colour_->SetUp(nullptr));
}

TEST_F(RIPPSColorTest, ACMYKJobConvertsTargetToPaperWithItsIntent) {
    ScopedComplementEngine engine;
    const struct {
        const char* text;
        int32_t intent;
    } intents[] = {{"AbsoluteColorimetric", 3},
                   {"RelativeColorimetric", 1},
                   {"Saturation", 2},
                   {"Perceptual", 0},
                   {"", 0},
                   {"relativecolorimetric", 0}};
    for (const auto& i : intents) {
        SCOPED_TRACE(i.text);
        engine.journal = {};
        device_->rendering_intent = i.text;
        ASSERT_TRUE(set_up());
        ASSERT_EQ(engine.journal.links.size(), 1u);
        EXPECT_EQ(engine.journal.links[0],
                  (std::vector<std::wstring>{L"Short Run Color", L"Bond Paper"}));
        EXPECT_EQ(engine.journal.intents[0], i.intent);
    }
    expect_all(convert_levels(), complement(level_pixels()));
}

TEST_F(RIPPSColorTest, SixteenBitRunsOfEightBitValuesAreScaledBy257) {
    ScopedComplementEngine engine;
    ASSERT_TRUE(set_up());
    // The complement of 257·v is 257·(255 − v): exact both ways.
    expect_all(convert_levels(255), complement(level_pixels()));
    // Full-range samples pass unscaled: 65535 − v.
    std::vector<uint16_t> samples = {0, 1, 128, 65535};
    colour_->ConvertInterleaved16(1, 0, 65535, samples.data());
    EXPECT_EQ(samples, (std::vector<uint16_t>{65535, 65534, 65407, 0}));
}

TEST_F(RIPPSColorTest, ACMYKSourceProfileNamesTheDeviceLinkWhateverTheOtherProfiles) {
    ScopedComplementEngine engine;
    device_->cmyk_source_profile = link_.string();
    ASSERT_TRUE(set_up());
    EXPECT_TRUE(engine.journal.links.empty()) << "no engine link for a device link";
    std::vector<uint8_t> pixels = level_pixels();
    colour_->ConvertInterleaved8(5, 0, pixels.data());
    EXPECT_EQ(pixels, reference_8(link_, level_pixels(), 4));
}

// Planar rows are converted a run of one colour at a time where they can:
// every pixel must come out as the link makes it alone, whatever the runs,
// where they start against the 8-byte words compared, a plane that breaks a
// run on its own, or a stretch without runs longer than one batch.
TEST_F(RIPPSColorTest, PlanarRowsOfRunsConvertAsEveryPixelAlone) {
    ScopedComplementEngine engine;
    device_->cmyk_source_profile = link_.string();
    ASSERT_TRUE(set_up());
    std::vector<uint8_t> pixels; // interleaved
    uint32_t seed = 7;
    const auto next = [&seed] { return uint8_t((seed = seed * 1103515245u + 12345u) >> 16); };
    const auto add = [&](size_t count, std::array<uint8_t, 4> colour) {
        for (size_t i = 0; i < count; ++i)
            pixels.insert(pixels.end(), colour.begin(), colour.end());
    };
    for (const size_t run : {1, 2, 7, 8, 9, 15, 16, 17, 31, 64, 130}) {
        add(run, {next(), next(), next(), next()});
        add(1, {next(), next(), next(), next()});
    }
    add(40, {0, 0, 0, 0});
    pixels[pixels.size() - 4 * 20 + 3] = 9; // black alone breaks the run
    add(3, {0, 0, 0, 0});
    for (int i = 0; i < 1500; ++i)
        add(1, {next(), next(), next(), next()});
    add(300, {0, 0, 0, 0});
    expect_planes_convert_to(pixels, reference_8(link_, pixels, 4));
}

// A whole page's planes in one call are converted in slices on helper
// threads, each with its own processor taking slices until none is left:
// every pixel as the link makes it, also where a slice ends inside a run,
// and also when the link has gone by the time the helpers' processors are
// made (the job's own converts alone).
TEST_F(RIPPSColorTest, AWholePageConvertsInSlicesAsEveryPixelAlone) {
    constexpr size_t count = 2'200'000; // more slices than eight cores have threads
    std::vector<uint8_t> pixels;        // interleaved
    pixels.reserve(count * 4);
    uint32_t seed = 11;
    const auto next = [&seed] { return uint8_t((seed = seed * 1103515245u + 12345u) >> 16); };
    while (pixels.size() < count * 4) {
        const std::array<uint8_t, 4> colour = {next(), next(), next(), next()};
        const size_t run =
            next() < 64 ? 20000 : next() % 40 + 1; // paper-white-like stretches, text-like runs
        for (size_t i = 0; i < run && pixels.size() < count * 4; ++i)
            pixels.insert(pixels.end(), colour.begin(), colour.end());
    }
    const std::vector<uint8_t> expected = reference_8(link_, pixels, 4);

    for (const bool link_removed : {false, true}) {
        ScopedComplementEngine engine;
        write_device_link(link_, 4);
        device_->cmyk_source_profile = link_.string();
        ASSERT_TRUE(set_up());
        if (link_removed)
            std::filesystem::remove(link_);
        SCOPED_TRACE(link_removed ? "the link removed" : "the link there");
        expect_planes_convert_to(pixels, expected);
    }
}

TEST_F(RIPPSColorTest, AGreyJobTakesTheBlackCurveOfItsTweak) {
    device_->colour_model = "DeviceGray";
    device_->colour_adjustment = "Grey curve";
    ASSERT_TRUE(set_up());
    const std::vector<uint8_t> curved = tweaked_black(L"Grey curve", levels);
    ASSERT_NE(curved, levels);

    std::vector<uint8_t> grey = levels;
    colour_->ConvertInterleaved8(5, 0, grey.data());
    EXPECT_EQ(grey, curved);

    // 8-bit values in 16-bit samples go through the same curve.
    std::vector<uint16_t> wide(levels.begin(), levels.end());
    colour_->ConvertInterleaved16(5, 0, 255, wide.data());
    EXPECT_EQ(std::vector<uint8_t>(wide.begin(), wide.end()), curved);

    // Planar runs carry the grey in the black plane.
    std::vector<uint8_t> c = levels, m = levels, y = levels, k = levels;
    colour_->ConvertPlanar8(5, 0, c.data(), m.data(), y.data(), k.data());
    EXPECT_EQ(k, curved);
    EXPECT_EQ(c, levels);
    EXPECT_EQ(m, levels);
    EXPECT_EQ(y, levels);
}

TEST_F(RIPPSColorTest, AFailedSetUpLeavesNoProcessor) {
    device_->cmyk_source_profile = (folder_ / "missing.icc").string();
    try {
        set_up();
        ADD_FAILURE() << "no error";
    } catch (const osl_runtime_error& e) {
        EXPECT_EQ(e.what(), get_text(182));
    }
    expect_all(convert_levels(), level_pixels());
}

} // namespace
