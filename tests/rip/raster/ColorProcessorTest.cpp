// The colour processor of the interpreter's colour set-up: its modes, a
// device link (alone or named by a tweak) against the colour library's own
// evaluation, the engine's link for a profile chain, and its failures.
#include "rip/raster/ColorProcessor.h"

#include "ColourFixtures.h"
#include "foundation/TextCatalogue.h"
#include "foundation/osl_exception.h"
#include "support/CatalogueFixture.h"
#include "support/LogFixture.h"
#include "support/ProgramFolder.h"
#include "support/WidePath.h"

#include <gtest/gtest.h>

#include <functional>
#include <numeric>

namespace {

using namespace colour_stage_test;

// Every 8-bit level on each channel in turn, and runs of equal pixels.
std::vector<uint8_t> cmyk_pixels_8() {
    std::vector<uint8_t> pixels;
    // The products wrap to 8 bits. As 7 is odd, v * 7 still meets each of the 256 levels once, in
    // a scattered order.
    for (int v = 0; v < 256; ++v)
        pixels.insert(pixels.end(), {uint8_t(v), uint8_t(255 - v), uint8_t(v * 7), uint8_t(v / 2)});
    // Sixteen bytes of 200 are four equal pixels in a row.
    pixels.insert(pixels.end(), 16, 200);
    return pixels;
}

std::vector<uint16_t> cmyk_pixels_16() {
    std::vector<uint16_t> pixels;
    // The odd step of 251 varies the low bytes as well as the high ones and gives 262 pixels, the
    // last at v = 65511. The product v * 13 wraps to 16 bits.
    for (int v = 0; v < 65536; v += 251)
        pixels.insert(pixels.end(),
                      {uint16_t(v), uint16_t(65535 - v), uint16_t(v * 13), uint16_t(v / 3)});
    return pixels;
}

// Turns success into a text as well, so a table can state either outcome as one string. Exceptions
// of other types are not caught here and fail the test.
std::wstring error_text(const std::function<void()>& call) {
    try {
        call();
    } catch (const osl_exception& e) {
        return e.what();
    }
    return L"no error";
}

class ColorProcessorTest : public ::testing::Test {
protected:
    ColorProcessorTest() {
        // The expected errors are looked up with get_text, so the catalogue must be open before a
        // test body runs.
        EXPECT_TRUE(test_support::open_english_catalogue());
        write_device_link(link_, 4);
    }

    // The order of these three members matters: link_ is built from folder_ and link_name_ from
    // link_, and members are initialised in the order they are declared. The constructor's body
    // then writes the link file.
    test_support::ScopedProgramFolder folder_;
    std::filesystem::path link_ = folder_ / "proof link.icc";
    std::wstring link_name_ = test_support::wide(link_);
};

TEST_F(ColorProcessorTest, ModesThatDoNotConvertLeaveThePixelsOrRefuseThem) {
    // The engine is in place so that a link made by mistake would show up in its journal, which is
    // checked after the loop.
    ScopedComplementEngine engine;
    const struct {
        const char* name;
        int32_t mode;
        bool by_name;
        // Null means that the transform must go through without an error.
        const wchar_t* error;
    } cases[] = {
        {"mode 0, chain", 0, false, L"ColorProcessor not initialized"},
        {"mode 0, name", 0, true, L"ColorProcessor not initialized"},
        {"mode 1, chain", 1, false, nullptr},
        {"mode 2, chain", 2, false, nullptr},
        {"mode 1, name", 1, true, nullptr},
        {"mode 2, name", 2, true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Making the processor in mode 0 must succeed. The refusal comes from the transform calls,
        // which is why they alone are wrapped in error_text.
        std::unique_ptr<ColorProcessor> processor =
            c.by_name ? std::make_unique<ColorProcessor>(link_name_, c.mode)
                      : std::make_unique<ColorProcessor>(std::vector<std::wstring>{L"A", L"B"}, 0,
                                                         c.mode);
        std::vector<uint8_t> pixels = cmyk_pixels_8();
        std::vector<uint16_t> wide = cmyk_pixels_16();
        const std::wstring expected = c.error ? c.error : L"no error";
        EXPECT_EQ(
            error_text([&] { processor->transform_8(int32_t(pixels.size() / 4), pixels.data()); }),
            expected);
        EXPECT_EQ(
            error_text([&] { processor->transform_16(int32_t(wide.size() / 4), wide.data()); }),
            expected);
        // Checked for the refused calls too: a transform that throws must not have touched the
        // pixels.
        EXPECT_EQ(pixels, cmyk_pixels_8());
        EXPECT_EQ(wide, cmyk_pixels_16());
    }
    EXPECT_TRUE(engine.journal.links.empty()) << "no mode below 3 makes an engine link";
}

TEST_F(ColorProcessorTest, AnEmptyDeviceLinkNamePassesThePixelsThrough) {
    ColorProcessor processor(L"", 4);
    std::vector<uint8_t> pixels = cmyk_pixels_8();
    processor.transform_8(int32_t(pixels.size() / 4), pixels.data());
    EXPECT_EQ(pixels, cmyk_pixels_8());
}

TEST_F(ColorProcessorTest, ADeviceLinkConvertsAsTheColourLibraryDoesPixelByPixel) {
    ColorProcessor processor(link_name_, 4);
    std::vector<uint8_t> pixels = cmyk_pixels_8();
    processor.transform_8(int32_t(pixels.size() / 4), pixels.data());
    EXPECT_EQ(pixels, reference_8(link_, cmyk_pixels_8(), 4));
    // Guards the comparison above: if the test link left the pixels as they are, a processor that
    // did nothing would pass.
    EXPECT_NE(pixels, cmyk_pixels_8());

    // The same processor converts 16-bit pixels after 8-bit ones, so neither depth may spoil the
    // other.
    std::vector<uint16_t> wide = cmyk_pixels_16();
    processor.transform_16(int32_t(wide.size() / 4), wide.data());
    EXPECT_EQ(wide, reference_16(link_, cmyk_pixels_16()));
}

// Job settings name their CMYK link bare, as the colour folders list it.
TEST_F(ColorProcessorTest, ABareLinkNameIsTheLinkOfThatNameInTheColourFolders) {
    const std::filesystem::path installed =
        folder_.colour("ICCDeviceLinks") / "(Bond) Business Graphics CMYK";
    // copy_file does not make missing folders, so the parent has to exist first. The copy has no
    // .icc ending, so that the file name and the bare name are the same.
    std::filesystem::create_directories(installed.parent_path());
    std::filesystem::copy_file(link_, installed);
    ColorProcessor processor(L"(Bond) Business Graphics CMYK", 4);
    std::vector<uint8_t> pixels = cmyk_pixels_8();
    processor.transform_8(int32_t(pixels.size() / 4), pixels.data());
    EXPECT_EQ(pixels, reference_8(link_, cmyk_pixels_8(), 4));
    // A bare name that is not in the folders fails when the processor is made, with the same text
    // as a missing path.
    EXPECT_EQ(error_text([] { ColorProcessor(L"(Gone) Business Graphics CMYK", 4); }),
              get_text(182));
}

TEST_F(ColorProcessorTest, ATweakNameConvertsThroughItsLinkThenItsCurves) {
    // The tweak has to be saved before the processor is made, because the processor is given
    // nothing but its name.
    save_tweak(L"Warmer", link_name_, 40);
    ColorProcessor processor(L"Warmer", 4);
    std::vector<uint8_t> pixels = cmyk_pixels_8();
    processor.transform_8(int32_t(pixels.size() / 4), pixels.data());
    // The reference pixels pass through the link first and the curves second, and the processor
    // must keep that order.
    const std::vector<uint8_t> expected =
        tweaked_cmyk(L"Warmer", reference_8(link_, cmyk_pixels_8(), 4));
    EXPECT_EQ(pixels, expected);
    EXPECT_NE(expected, reference_8(link_, cmyk_pixels_8(), 4))
        << "the tweak must change something";
}

TEST_F(ColorProcessorTest, AProfileChainConvertsThroughTheEnginesLink) {
    ScopedComplementEngine engine;
    ColorProcessor processor(std::vector<std::wstring>{L"Short Run Color", L"Bond Paper"}, 3, 4);
    // An assertion, because the next lines read the first entry of the journal.
    ASSERT_EQ(engine.journal.links.size(), 1u);
    EXPECT_EQ(engine.journal.links[0],
              (std::vector<std::wstring>{L"Short Run Color", L"Bond Paper"}));
    EXPECT_EQ(engine.journal.intents[0], 3);
    EXPECT_EQ(engine.journal.progress_stages[0], nullptr);

    std::vector<uint8_t> pixels = {0, 1, 128, 255};
    // The engine of this test complements each value: 128 becomes 255 - 128 = 127. In 16 bits the
    // same level is 128 * 257 = 32896 and becomes 65535 - 32896 = 32639.
    processor.transform_8(1, pixels.data());
    EXPECT_EQ(pixels, (std::vector<uint8_t>{255, 254, 127, 0}));
    std::vector<uint16_t> wide = {0, 1, 32896, 65535};
    processor.transform_16(1, wide.data());
    EXPECT_EQ(wide, (std::vector<uint16_t>{65535, 65534, 32639, 0}));
}

TEST_F(ColorProcessorTest, AChainEndingInATweakLinksToItsProfileAndAddsItsCurves) {
    ScopedComplementEngine engine;
    save_tweak(L"Bond tweak", L"Bond Paper", -60);
    ColorProcessor processor(std::vector<std::wstring>{L"Short Run Color", L"Bond tweak"}, 1, 4);
    ASSERT_EQ(engine.journal.links.size(), 1u);
    // The engine is asked for the profile named inside the tweak, not for the tweak. The curves
    // are left for the processor to add to the engine's output, which the expected pixels below
    // repeat: complement first, then tweak.
    EXPECT_EQ(engine.journal.links[0],
              (std::vector<std::wstring>{L"Short Run Color", L"Bond Paper"}));

    std::vector<uint8_t> pixels = cmyk_pixels_8();
    processor.transform_8(int32_t(pixels.size() / 4), pixels.data());
    std::vector<uint8_t> complemented = cmyk_pixels_8();
    for (uint8_t& v : complemented)
        v = uint8_t(255 - v);
    EXPECT_EQ(pixels, tweaked_cmyk(L"Bond tweak", complemented));
}

TEST_F(ColorProcessorTest, FailuresRaiseTheirTexts) {
    // Four channels in, a grid of 3 and six channels out: a readable link, so it fails with
    // another text than a file that is no profile.
    write_device_link(folder_ / "six inks.icc", 4, 3, 6);
    test_support::write_file(folder_.path(), "not a profile.icc", "plain text, no profile");
    const struct {
        const char* name;
        // Each case is a function, so nothing in it happens until the loop calls it. An engine
        // made inside one is gone when that case ends, and the next starts without it.
        std::function<void()> make;
        std::wstring error;
    } cases[] = {
        {"missing link", [&] { ColorProcessor(test_support::wide(folder_ / "none.icc"), 4); },
         get_text(182)},
        {"not a profile",
         [&] { ColorProcessor(test_support::wide(folder_ / "not a profile.icc"), 4); },
         get_text(182)},
        {"six output channels",
         [&] { ColorProcessor(test_support::wide(folder_ / "six inks.icc"), 4); }, get_text(183)},
        {"tweak without its link",
         [&] {
             // Saving a tweak whose link is missing works. The error comes when the processor
             // follows the tweak to its link.
             save_tweak(L"Orphan", test_support::wide(folder_ / "gone.icc"), 10);
             ColorProcessor(L"Orphan", 4);
         },
         get_text(182)},
        {"engine not loaded",
         [&] {
             ScopedComplementEngine engine(false);
             ColorProcessor({L"A", L"B"}, 0, 4);
         },
         get_text(185)},
        {"no factory",
         [&] {
             // No engine is set up here, and the text is the same as for an engine that is present
             // but not loaded.
             ColorProcessor({L"A", L"B"}, 0, 4);
         },
         get_text(185)},
        {"engine makes no link",
         [&] {
             ScopedComplementEngine engine;
             // The flag has to be set between making the engine and making the processor, since
             // the link is asked for in the processor's constructor.
             engine.journal.makes_links = false;
             ColorProcessor({L"A", L"B"}, 0, 4);
         },
         L"failed to make transform"},
        {"engine refuses the pixels",
         [&] {
             ScopedComplementEngine engine;
             engine.journal.converts = false;
             // This processor is a named object because making it succeeds. The engine's refusal
             // appears at the first transform.
             ColorProcessor processor({L"A", L"B"}, 0, 4);
             uint8_t pixel[4] = {};
             processor.transform_8(1, pixel);
         },
         get_text(189)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(error_text(c.make), c.error);
    }
}

} // namespace
