// The engine's links against LittleCMS's own multiprofile transforms of the
// same profiles: equal at the colour table's nodes, close between them; the
// chains it refuses; its progress, stop and ink limits; and its pixels.
#include "EngineFixture.h"

#include "VekClutSampler.h"

#include "colour/engine/VEKEngineApi.h"
#include "support/CatalogueFixture.h"

#include <algorithm>
#include <cstdlib>
#include <random>

namespace vek_test {
namespace {

using Samples = std::vector<uint16_t>;

// Every node of a grid of points per channel, in LittleCMS's order.
Samples grid_nodes(uint32_t channels, uint32_t points) {
    // Four channels of 17 points make 17^4 = 83521 nodes.
    uint32_t nodes = 1;
    for (uint32_t i = 0; i < channels; ++i)
        nodes *= points;
    Samples out(size_t(nodes) * channels);
    for (uint32_t n = 0; n < nodes; ++n) {
        uint32_t rest = n;
        // Reads n as a number in base points, lowest digit last, so the last channel changes
        // fastest. With 4 channels of 17 points, node 18 gives the digits 0, 0, 1, 1. The order
        // matters: the results are compared with the table's values index by index.
        for (uint32_t c = channels; c-- > 0;) {
            // Spreads the digits over the 16-bit range, rounded to nearest: with 17 points, digit
            // 1 is 4095.94 and becomes 4096, digit 16 is exactly 65535. Needs at least 2 points,
            // or it divides by zero.
            out[size_t(n) * channels + c] =
                uint16_t(std::floor((rest % points) * 65535.0 / (points - 1) + 0.5));
            rest /= points;
        }
    }
    return out;
}

Samples random_inputs(uint32_t channels, size_t count) {
    // A fixed seed draws the same inputs in each run, so a difference over the limit can be
    // reproduced.
    std::mt19937 random(20240305);
    std::uniform_int_distribution<int> value(0, 65535);
    Samples out(count * channels);
    for (uint16_t& v : out)
        v = uint16_t(value(random));
    return out;
}

// Walks the length of a, so b must hold at least as many samples; an empty a gives 0.
int largest_difference(const Samples& a, const Samples& b) {
    int most = 0;
    for (size_t i = 0; i < a.size(); ++i)
        most = std::max(most, std::abs(int(a[i]) - int(b[i])));
    return most;
}

// The colours samples print as: CMYK through the last profile's own table,
// Lab as it stands.
std::vector<cmsCIELab> printed(const Samples& samples, cmsUInt32Number format,
                               const std::string& last_profile) {
    // T_CHANNELS reads the channel count out of the format: 16000 samples of TYPE_CMYK_16 are 4000
    // colours.
    const size_t count = samples.size() / T_CHANNELS(format);
    std::vector<cmsCIELab> colours(count);
    const lcms::Profile lab(cmsCreateLab4Profile(nullptr));
    // For Lab samples last_profile is not opened: the Lab profile stands in as the device, so the
    // transform only decodes the 16-bit values.
    const lcms::Profile device(format == TYPE_Lab_16
                                   ? cmsCreateLab4Profile(nullptr)
                                   : cmsOpenProfileFromFile(last_profile.c_str(), "r"));
    // Ours and theirs both pass through this same conversion, so what differs afterwards comes
    // from the samples. TYPE_Lab_DBL writes three doubles a colour, the layout of cmsCIELab.
    const lcms::Transform to_lab(cmsCreateTransform(device.get(), format, lab.get(), TYPE_Lab_DBL,
                                                    INTENT_RELATIVE_COLORIMETRIC,
                                                    cmsFLAGS_NOOPTIMIZE));
    cmsDoTransform(to_lab.get(), samples.data(), colours.data(), cmsUInt32Number(count));
    return colours;
}

class VekChainTest : public EngineFixture {};

// At the nodes the table holds the chain's own values; LittleCMS reads a
// 16-bit input at a node a few units off it (its fixed-point grid), so the
// link's conversions there are held to 16 units. Between the nodes the link
// interpolates the table: the colours printed differ from the chain's by
// 0.5 on average, 2 for 99 in 100 and 10 at most (CIE 1976 colour
// difference; the largest lie where the papers' black generation bends,
// between two nodes of the table).
TEST_F(VekChainTest, LinksAgreeWithLittleCMSAtTheNodesAndCloselyBetween) {
    // chain is what the engine gets, names or paths; legs are the full paths LittleCMS opens for
    // the same route.
    const struct {
        const char* name;
        std::vector<std::string> chain;
        std::vector<std::string> legs;
        cmsUInt32Number input, output;
        int intent;
    } cases[] = {
        {"sRGB to a paper",
         {"sRGB", "Bond Paper"},
         {source("sRGB"), destination("Bond Paper")},
         TYPE_RGB_16,
         TYPE_CMYK_16,
         1},
        {"a CMYK proof",
         {"Short Run Color", "Bond Paper"},
         {source("Short Run Color"), destination("Bond Paper")},
         TYPE_CMYK_16,
         TYPE_CMYK_16,
         0},
        // The paper in the middle is passed both ways.
        {"a proof through a second press",
         {"Short Run Color", "Film Paper", destination("Bond Paper")},
         {source("Short Run Color"), destination("Film Paper"), destination("Film Paper"),
          destination("Bond Paper")},
         TYPE_CMYK_16,
         TYPE_CMYK_16,
         3},
        {"a profile alone",
         {"Short Run Color"},
         {source("Short Run Color")},
         TYPE_CMYK_16,
         TYPE_Lab_16,
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const uint32_t channels = T_CHANNELS(c.input), outputs = T_CHANNELS(c.output);
        // LittleCMS picks a profile's direction from the space it has reached. For the second
        // press: Short Run Color goes CMYK to Lab, Film Paper Lab to CMYK, Film Paper again CMYK
        // to Lab, Bond Paper Lab to CMYK. Listed once, Film Paper would leave CMYK where Bond
        // Paper should get Lab.
        const auto lcms = reference(c.legs, c.input, c.output, c.intent);
        ASSERT_NE(lcms, nullptr);
        const auto chain = vek_engine::ProfileChain::open(c.chain);
        ASSERT_TRUE(chain);
        const auto table = vek_engine::sample_chain(*chain, c.intent, {}, {});
        ASSERT_TRUE(table);
        // The grid is taken from the table itself, so the inputs fall on its own nodes whatever
        // grid size the channel count leads to.
        const Samples nodes = grid_nodes(channels, table->grid_points);
        const size_t node_count = nodes.size() / channels;
        Samples theirs(node_count * outputs);
        cmsDoTransform(lcms.get(), nodes.data(), theirs.data(), cmsUInt32Number(node_count));
        // One unit of 65535 leaves room for rounding only: no interpolation takes part here,
        // unlike in the link below.
        EXPECT_LE(largest_difference(table->values, theirs), 1) << "the table";

        const auto link = make_link(c.chain, c.intent);
        ASSERT_NE(link, nullptr);
        Samples ours(theirs.size());
        ASSERT_TRUE(link->convert(nodes.data(), vek::format_16_bit, ours.data(), vek::format_16_bit,
                                  int(node_count), {}));
        EXPECT_LE(largest_difference(ours, theirs), 16) << "the link at the nodes";

        const Samples between = random_inputs(channels, 4000);
        Samples between_ours(4000 * outputs), between_theirs(between_ours.size());
        ASSERT_TRUE(link->convert(between.data(), vek::format_16_bit, between_ours.data(),
                                  vek::format_16_bit, 4000, {}));
        cmsDoTransform(lcms.get(), between.data(), between_theirs.data(), 4000);
        // legs.back(), not chain.back(): the chain may end in a bare name, which LittleCMS could
        // not open as a file.
        const auto a = printed(between_ours, c.output, c.legs.back());
        const auto b = printed(between_theirs, c.output, c.legs.back());
        std::vector<double> differences;
        for (size_t i = 0; i < a.size(); ++i)
            differences.push_back(cmsDeltaE(&a[i], &b[i]));
        std::sort(differences.begin(), differences.end());
        double sum = 0;
        for (double d : differences)
            sum += d;
        EXPECT_LE(sum / double(differences.size()), 0.5) << "between the nodes, on average";
        // Sorted upwards, 4000 differences give index 4000 * 99 / 100 = 3960, so 39 values may lie
        // above the limit. Multiplying first matters, as 99 / 100 alone is 0 in integers.
        EXPECT_LE(differences[differences.size() * 99 / 100], 2.0)
            << "between the nodes, 99 in 100";
        EXPECT_LE(differences.back(), 10.0) << "between the nodes, every one";
    }
}

TEST_F(VekChainTest, ChainsThatMakeNoLinkAreRefused) {
    test_support::write_file(folder_.colour("Profiles/Source"), "Junk", "not a profile");
    // A link alone is used as it stands; after it, sRGB does not join.
    const auto proof = make_link({"Short Run Color", "Bond Paper"}, 0);
    // The cached file is the raw material for Proof Link, so both checks must stop the test: with
    // an empty cache folder the iterator below would have no entry to read.
    ASSERT_NE(proof, nullptr);
    ASSERT_EQ(cached_files(), 1u);
    const auto cached = *std::filesystem::directory_iterator(cache_folder());
    std::filesystem::copy_file(cached.path(), folder_.colour("ICCDeviceLinks") / "Proof Link");
    // Shows that the copied link opens, so its refusal before sRGB further down comes from the
    // joining: it ends in CMYK and sRGB takes RGB.
    EXPECT_NE(make_link({"Proof Link"}, 0), nullptr);

    // Bond Paper and sRGB make links elsewhere in these tests, so what fails is the one thing each
    // case names.
    const struct {
        const char* name;
        std::vector<std::string> chain;
    } cases[] = {
        {"no profile", {}},
        {"eleven profiles", std::vector<std::string>(11, "Bond Paper")},
        {"a name in no folder", {"sRGB", "No Such Paper"}},
        {"a path to nothing", {"sRGB", "/no/such/profile"}},
        {"a file that is no profile", {"Junk", "Bond Paper"}},
        {"spaces that do not join", {"Proof Link", "sRGB"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(make_link(c.chain, 0), nullptr);
    }
}

TEST_F(VekChainTest, ProgressCountsTheNodesAndAStopEndsTheSampling) {
    ASSERT_NE(make_link({"Short Run Color", "Bond Paper"}, 0, ProgressLog::progress(111)), nullptr);
    const auto& calls = ProgressLog::calls;
    // Also guards calls.back() below, which needs a call in the log.
    ASSERT_GT(calls.size(), 50u) << "a report every few nodes";
    for (size_t i = 0; i < calls.size(); ++i) {
        // 83521 is 17^4, the nodes of a four-channel table with 17 points a channel.
        EXPECT_EQ(calls[i].total, 83521);
        EXPECT_EQ(calls[i].tag, 111);
        if (i > 0) {
            EXPECT_GT(calls[i].done, calls[i - 1].done);
        }
    }
    // With done rising strictly, this makes the full count the last report and one that comes only
    // once.
    EXPECT_EQ(calls.back().done, 83521);

    // The link just made was cached. Without this the second call could be served from the file
    // and never sample, so there would be nothing to stop.
    std::filesystem::remove_all(cache_folder());
    ProgressLog::reset(5);
    EXPECT_EQ(make_link({"Short Run Color", "Bond Paper"}, 0, ProgressLog::progress(111)), nullptr);
    EXPECT_EQ(ProgressLog::calls.size(), 5u) << "no report after the stop";
    // A stopped sampling must leave no file behind, or a later make_link could pick up an
    // unfinished table.
    EXPECT_EQ(cached_files(), 0u);
}

TEST_F(VekChainTest, InkLimitsHoldAtEveryNodeAndBetween) {
    // Gives ink in percent: 65535 / 655.35 is 100 for a full channel, so four full channels add up
    // to 400. The sum is taken in double.
    const auto ink = [](const Samples& cmyk, size_t pixel) {
        return (double(cmyk[pixel * 4]) + cmyk[pixel * 4 + 1] + cmyk[pixel * 4 + 2] +
                cmyk[pixel * 4 + 3]) /
               655.35;
    };
    // Returns the largest total ink and puts the largest black into black, which starts again from
    // 0 on each call. The two maxima may come from different pixels.
    const auto most_ink = [&](const VekLink& link, const Samples& inputs, double& black) {
        Samples out(inputs.size());
        EXPECT_TRUE(link.convert(inputs.data(), vek::format_16_bit, out.data(), vek::format_16_bit,
                                 int(inputs.size() / 4), {}));
        double total = 0;
        black = 0;
        for (size_t p = 0; p < out.size() / 4; ++p) {
            total = std::max(total, ink(out, p));
            black = std::max(black, out[p * 4 + 3] / 655.35);
        }
        return total;
    };
    using vek_engine::Settings;
    const Samples nodes = grid_nodes(4, 17), between = random_inputs(4, 4000);
    // The short-run source goes to 300 %, the paper takes up to 260 %.
    vek_engine::update_settings([](Settings& s, int v) { s.total_ink_limit = v; }, 0);
    // A total limit of 0 must mean no limit, as this link is expected to go over 200.
    const auto unlimited = make_link({"Short Run Color", "Bond Paper"}, 0);
    double black = 0;
    // The baseline has to exceed 180 and 70, or the checks on the limited link would pass even
    // with the limits ignored.
    ASSERT_GT(most_ink(*unlimited, nodes, black), 200);
    ASSERT_GT(black, 80);

    vek_engine::update_settings([](Settings& s, int v) { s.total_ink_limit = v; }, 180);
    vek_engine::update_settings([](Settings& s, int v) { s.black_ink_limit = v; }, 70);
    // The same names and intent as the unlimited link, made while that one may still be cached: it
    // passes only if the limits now in force decide the result, not the earlier table.
    const auto limited = make_link({"Short Run Color", "Bond Paper"}, 0);
    for (const Samples* inputs : {&nodes, &between}) {
        // One 16-bit unit is about 0.0015 %, so the extra 0.01 covers a rounding of some six units
        // over the four channels. Between nodes the limit can hold because a weighted mean of
        // values within it stays within it.
        EXPECT_LE(most_ink(*limited, *inputs, black), 180.01);
        EXPECT_LE(black, 70.01);
    }
}

TEST_F(VekChainTest, PixelsConvertInPlaceWhateverTheirSizeAndOnlyInTheLinksFormats) {
    const auto link = make_link({"sRGB", "Bond Paper"}, 1);
    ASSERT_NE(link, nullptr);
    std::vector<uint8_t> rgb(3 * 1000);
    // Wraps at 256, so the bytes jump about: i = 7 gives 259, stored as 3.
    for (size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = uint8_t(i * 37);
    std::vector<uint8_t> apart(4 * 1000);
    ASSERT_TRUE(
        link->convert(rgb.data(), vek::format_8_bit, apart.data(), vek::format_8_bit, 1000, {}));
    // The buffer grows from three bytes a pixel to four in place.
    std::vector<uint8_t> in_place(rgb);
    // The 3000 RGB bytes stay at the front of 4000. Written simply from front to back, pixel 0's
    // four CMYK bytes would overwrite byte 3, the red of pixel 1, before it was read; the
    // comparison with apart catches that.
    in_place.resize(apart.size());
    ASSERT_TRUE(link->convert(in_place.data(), vek::format_8_bit, in_place.data(),
                              vek::format_8_bit, 1000, {}));
    EXPECT_EQ(in_place, apart);

    // Refused for mixing 8-bit input with 16-bit output, though both formats are accepted when
    // used alike; the next call fails on a format number the link does not take.
    EXPECT_FALSE(
        link->convert(rgb.data(), vek::format_8_bit, apart.data(), vek::format_16_bit, 10, {}));
    EXPECT_FALSE(link->convert(rgb.data(), 7, apart.data(), 7, 10, {}));
    // No pixels is a success, not an error.
    EXPECT_TRUE(
        link->convert(rgb.data(), vek::format_8_bit, apart.data(), vek::format_8_bit, 0, {}));

    // A conversion hears the callback with its own tag and stops when told.
    std::vector<uint8_t> page(3 * 200000), out(4 * 200000);
    // The page must be large enough for two reports, as the second one answers stop and convert
    // then returns false.
    ProgressLog::reset(2);
    EXPECT_FALSE(link->convert(page.data(), vek::format_8_bit, out.data(), vek::format_8_bit,
                               200000, ProgressLog::progress(222)));
    ASSERT_EQ(ProgressLog::calls.size(), 2u);
    EXPECT_EQ(ProgressLog::calls[1].tag, 222);
    // The total counts pixels, not bytes or samples.
    EXPECT_EQ(ProgressLog::calls[1].total, 200000);
}

} // namespace
} // namespace vek_test
