// Media class, media weight, leading edge and media position, read from the
// PostScript code of a PPD's options.

#include "PPDFixture.h"

#include "core/PPDOptionCode.h"
#include "foundation/LocaleGuard.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using test_support::ppd_info;

// One PPD text serves all four tests, which check the strings and numbers that the lookup
// functions dig out of each option's PostScript code. The tables pair an option's name with its
// expected result, so rows and option lines have to be changed together. A name that is not listed
// gives the same fallback as code without the key: an empty class, weight 0, edge 0 or position
// -1.
constexpr char code_ppd[] =
    R"ppd(*MediaType Plain/Plain: "<</MediaType (Plain) /MediaClass (Bond) /MediaWeight 75>> setpagedevice"
*MediaType Long/Long: "<</MediaClass (ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdef)>>"
*MediaType Film/Film: "<</MediaClass (Film)>> setpagedevice"
*MediaType Empty/Empty: "<</MediaClass () /MediaWeight 80>>"
*MediaType Lines/Lines: "
  <</MediaClass
    (Coated) /MediaWeight
    120.5>> setpagedevice"
*End
*MediaType Weightless/Weightless: "<</MediaWeight (heavy)>>"
*MediaType Twice/Twice: "<</MediaClass (First) /MediaClass (Second) /MediaWeight 90 /MediaWeight 95>>"
*PageSize A4/A4: "<</PageSize [595 842] /LeadingEdge 0>> setpagedevice"
*PageSize A4.Transverse/A4 LEF: "<</PageSize [595 842] /LeadingEdge 1>> setpagedevice"
*PageSize Minus/Minus: "<</LeadingEdge -1>>"
*PageSize Plain/Plain: "<</PageSize [612 792]>>"
*PageSize Huge/Huge: "<</LeadingEdge 99999999999>>"
*InputSlot Tray2/Tray 2: "<</ManualFeed false /MediaPosition 2>> setpagedevice"
*InputSlot Manual/Manual: "
  <</ManualFeed true
    /MediaPosition
    -3>> setpagedevice"
*End
*InputSlot Feeder/Feeder: "<</ManualFeed true>>"
*InputSlot Word/Word: "<</MediaPosition two>>"
)ppd";

TEST(PPDOptionCode, MediaClassAndWeight) {
    auto ppd = ppd_info(code_ppd);
    // Long's class has 42 characters and comes back as its first 32, which end at the digit 5. Of
    // two equal keys the first counts, so Twice gives First and 90. A weight that is no number,
    // (heavy), gives 0.
    const struct {
        const char* media;
        std::string media_class;
        double weight;
    } cases[] = {
        {"Plain", "Bond", 75.0},    {"Long", "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", 0.0},
        {"Film", "Film", 0.0},      {"Empty", "", 80.0},
        {"Lines", "Coated", 120.5}, {"Weightless", "", 0.0},
        {"Twice", "First", 90.0},   {"Unknown", "", 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.media);
        EXPECT_EQ(get_media_class(*ppd.get(), c.media), c.media_class);
        EXPECT_EQ(get_media_weight(*ppd.get(), c.media), c.weight);
    }
}

TEST(PPDOptionCode, MediaWeightReadsAPointInEveryLocale) {
    // Lines has the one weight with a fraction. A conversion that follows LC_NUMERIC would stop at
    // the point and give 120.
    LocaleGuard comma(LC_NUMERIC, "de_DE.UTF-8");
    if (!comma.switched())
        GTEST_SKIP() << "no German locale is installed";
    auto ppd = ppd_info(code_ppd);
    EXPECT_EQ(get_media_weight(*ppd.get(), "Lines"), 120.5);
}

TEST(PPDOptionCode, LeadingEdge) {
    auto ppd = ppd_info(code_ppd);
    // Minus holds -1 and still gives 1, while 99999999999 does not fit 32 bits and gives 0, as if
    // the key were absent.
    const struct {
        const char* size;
        int32_t edge;
    } cases[] = {
        {"A4", 0}, {"A4.Transverse", 1}, {"Minus", 1}, {"Plain", 0}, {"Huge", 0}, {"Unknown", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(get_page_size_leading_edge(*ppd.get(), c.size), c.edge) << c.size;
    // Index 1 is A4.Transverse, second of the five sizes; -1 and 99 lie outside the list.
    EXPECT_EQ(get_leading_edge(*ppd.get(), 1), 1);
    EXPECT_EQ(get_leading_edge(*ppd.get(), -1), 0);
    EXPECT_EQ(get_leading_edge(*ppd.get(), 99), 0);
}

TEST(PPDOptionCode, MediaPosition) {
    auto ppd = ppd_info(code_ppd);
    // A negative position such as -3 keeps its sign; -1 is also the answer when no number can be
    // read.
    const struct {
        const char* slot;
        int32_t position;
    } cases[] = {
        {"Tray2", 2}, {"Manual", -3}, {"Feeder", -1}, {"Word", -1}, {"Unknown", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(get_input_slot_media_position(*ppd.get(), c.slot), c.position) << c.slot;
    EXPECT_EQ(get_media_position(*ppd.get(), 0), 2);
    EXPECT_EQ(get_media_position(*ppd.get(), -1), -1);
    EXPECT_EQ(get_media_position(*ppd.get(), 99), -1);
}

} // namespace
