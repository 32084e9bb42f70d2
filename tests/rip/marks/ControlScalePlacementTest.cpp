// The control scale on a page: which scale, where it goes, the PostScript
// that draws it on composite pages and plates, and the pages that go
// without one.

#include "MarkFixture.h"

#include "core/PressModel.h"
#include "rip/marks/ControlScalePageSetup.h"

#include <gtest/gtest.h>

namespace {

using namespace marks_test;

// Each test gets a new setup with job id 42, which is why the expected warnings below start with
// "42: ". The page, page type, reader and interpreter come from MarkFixture; a test changes them
// before it calls mark_page.
class ControlScalePlacementTest : public MarkFixture {
protected:
    ControlScalePlacementTest() {
        setup->set_report_destination(reports.get());
        setup->set_job_id(42);
    }

    // Marks one page and answers what the interpreter was given.
    std::vector<std::string> mark_page(bool result = true) {
        // The same value goes in as the result so far and is expected back, so each call also
        // checks that an earlier failure is passed on. The false before it asks for marks; true
        // there would be a reset.
        EXPECT_EQ(result,
                  setup->AddPageMarks(page.get(), type.get(), 0, false, result, interpreter.get()));
        return take_texts();
    }

    // Order matters: entries are used up from the front as pages are marked, so the first plate
    // pushed belongs to the next page.
    void push_plates(const std::vector<std::string>& plates) {
        for (const std::string& plate : plates)
            setup->Push(plate);
    }

    InterfacePtr<HvObject<ControlScalePageSetup>> setup = make<ControlScalePageSetup>();
};

struct PlacementCase {
    const char* name;
    const char* colour_model;
    const char* scale;
    // The tens digit places the scale across the page and the last digit up the page: 1 is left or
    // bottom, 2 the centre, 3 right or top. So 221 centres across and stays at the bottom margin,
    // while 245 has no valid digit in either place and gives 0 0.
    int32_t code;
    // A wanted slug adds a second text and takes 144 points of width, so the centred scale moves
    // by half of that: 206 - 72 = 134.
    bool slug;
    // Corners of the bounding box, not a size: eps(10, 10, 110, 60) is drawn as 10 10 100 50.
    // Centring uses the size, 612 / 2 - 100 / 2 = 256, and a second translate of -10 -10 takes the
    // box's corner to that point.
    EpsFacts facts;
    // Entries pushed into the queue before the page, as the processor would.
    std::vector<std::string> plates;
    // A function rather than a reference, so the model is fetched when the test runs and not while
    // this file's static data is set up.
    const PressModel& (*model)();
    // The scale's text from Tz_BeginEPSF to Tz_EndEPSF. The process plates redefine setcmykcolor
    // just before the scale is run and put it back after it; spot_plate has neither the
    // redefinition nor the frame. In magenta_plate the operands c m y k become c m after two pops,
    // m after exch pop, and 0 0 0 m after three rounds of 0 exch.
    const char* expected;
};

// The page is Letter, 612 by 792 points, with 18 points left, 12 top and 24
// bottom margin. Where the slug is wanted only the scale's text is compared.
const PlacementCase placement_cases[] = {
    {"composite_page_framed_bottom_left",
     "DeviceCMYK",
     "CMYK Patches.eps",
     211,
     false,
     eps(0, 0, 240, 20, "CMYK Patches"),
     {},
     didav_dud_11x0_model,
     "Tz_BeginEPSF\n"
     "/DeviceCMYK setcolorspace\n"
     "18 24 translate\n"
     "0 0 240 20 rectclip\n"
     "newpath\n"
     "0 0 0 0 setcmykcolor\n"
     "0 0 240 20 rectfill\n"
     "0 0 0 1.0 setcmykcolor\n"
     "1 setlinewidth\n"
     "0 0 240 20 rectstroke\n"
     "%%BeginDocument: CMYK Patches\n"
     "(CMYKControlScales/CMYK Patches.eps) run\n"
     "%%EndDocument\n"
     "Tz_EndEPSF\n"},
    // The box's origin is moved to the placement; the rectangles are the
    // box's own corner and size.
    {"bounding_box_away_from_origin",
     "DeviceCMYK",
     "Offset.eps",
     222,
     false,
     eps(10, 10, 110, 60, "Offset"),
     {},
     didav_dud_11x0_model,
     "Tz_BeginEPSF\n"
     "/DeviceCMYK setcolorspace\n"
     "256 383 translate\n"
     "-10 -10 translate\n"
     "10 10 100 50 rectclip\n"
     "newpath\n"
     "0 0 0 0 setcmykcolor\n"
     "10 10 100 50 rectfill\n"
     "0 0 0 1.0 setcmykcolor\n"
     "1 setlinewidth\n"
     "10 10 100 50 rectstroke\n"
     "%%BeginDocument: Offset\n"
     "(CMYKControlScales/Offset.eps) run\n"
     "%%EndDocument\n"
     "Tz_EndEPSF\n"},
    // 612 / 2 - 200 / 2 = 206 and 792 / 2 - 50 / 2 + 12 = 383.
    {"centred",
     "DeviceCMYK",
     "Wide.eps",
     222,
     false,
     eps(0, 0, 200, 50, "Wide"),
     {},
     didav_dud_11x0_model,
     "Tz_BeginEPSF\n/DeviceCMYK setcolorspace\n206 383 translate\n0 0 200 50 rectclip\nnewpath\n"
     "0 0 0 0 setcmykcolor\n0 0 200 50 rectfill\n0 0 0 1.0 setcmykcolor\n1 setlinewidth\n"
     "0 0 200 50 rectstroke\n%%BeginDocument: Wide\n(CMYKControlScales/Wide.eps) "
     "run\n%%EndDocument\n"
     "Tz_EndEPSF\n"},
    // Scale and slug are centred together: 72 points further left.
    {"centred_beside_the_slug",
     "DeviceCMYK",
     "Wide.eps",
     222,
     true,
     eps(0, 0, 200, 50, "Wide"),
     {},
     didav_dud_11x0_model,
     "Tz_BeginEPSF\n/DeviceCMYK setcolorspace\n134 383 translate\n0 0 200 50 rectclip\nnewpath\n"
     "0 0 0 0 setcmykcolor\n0 0 200 50 rectfill\n0 0 0 1.0 setcmykcolor\n1 setlinewidth\n"
     "0 0 200 50 rectstroke\n%%BeginDocument: Wide\n(CMYKControlScales/Wide.eps) "
     "run\n%%EndDocument\n"
     "Tz_EndEPSF\n"},
    // 612 - 240 - 18 = 354 and 792 - 20 - 12 = 760.
    {"top_right",
     "DeviceCMYK",
     "CMYK Patches.eps",
     233,
     false,
     eps(0, 0, 240, 20, "CMYK Patches"),
     {},
     didav_dud_11x0_model,
     "Tz_BeginEPSF\n/DeviceCMYK setcolorspace\n354 760 translate\n0 0 240 20 rectclip\nnewpath\n"
     "0 0 0 0 setcmykcolor\n0 0 240 20 rectfill\n0 0 0 1.0 setcmykcolor\n1 setlinewidth\n"
     "0 0 240 20 rectstroke\n%%BeginDocument: CMYK Patches\n(CMYKControlScales/CMYK Patches.eps) "
     "run\n"
     "%%EndDocument\nTz_EndEPSF\n"},
    // 612 / 2 - 163 / 2 = 224.5: a half point is rounded away from zero.
    {"half_point_rounded_up",
     "DeviceCMYK",
     "Odd.eps",
     221,
     false,
     eps(0, 0, 163, 20, "Odd"),
     {},
     didav_dud_11x0_model,
     "Tz_BeginEPSF\n/DeviceCMYK setcolorspace\n225 24 translate\n0 0 163 20 rectclip\nnewpath\n"
     "0 0 0 0 setcmykcolor\n0 0 163 20 rectfill\n0 0 0 1.0 setcmykcolor\n1 setlinewidth\n"
     "0 0 163 20 rectstroke\n%%BeginDocument: Odd\n(CMYKControlScales/Odd.eps) run\n%%EndDocument\n"
     "Tz_EndEPSF\n"},
    // Wider than the page: the centred place would be left of the page.
    {"held_on_the_page",
     "DeviceCMYK",
     "Huge.eps",
     221,
     false,
     eps(0, 0, 700, 20, "Huge"),
     {},
     didav_dud_11x0_model,
     "Tz_BeginEPSF\n/DeviceCMYK setcolorspace\n0 24 translate\n0 0 700 20 rectclip\nnewpath\n"
     "0 0 0 0 setcmykcolor\n0 0 700 20 rectfill\n0 0 0 1.0 setcmykcolor\n1 setlinewidth\n"
     "0 0 700 20 rectstroke\n%%BeginDocument: Huge\n(CMYKControlScales/Huge.eps) "
     "run\n%%EndDocument\n"
     "Tz_EndEPSF\n"},
    // A code digit outside 1 to 3 puts the scale at 0.
    {"unknown_position",
     "DeviceCMYK",
     "CMYK Patches.eps",
     245,
     false,
     eps(0, 0, 240, 20, "CMYK Patches"),
     {},
     didav_dud_11x0_model,
     "Tz_BeginEPSF\n/DeviceCMYK setcolorspace\n0 0 translate\n0 0 240 20 rectclip\nnewpath\n"
     "0 0 0 0 setcmykcolor\n0 0 240 20 rectfill\n0 0 0 1.0 setcmykcolor\n1 setlinewidth\n"
     "0 0 240 20 rectstroke\n%%BeginDocument: CMYK Patches\n(CMYKControlScales/CMYK Patches.eps) "
     "run\n"
     "%%EndDocument\nTz_EndEPSF\n"},
    {"grey_page",
     "DeviceGray",
     "Gray Steps.eps",
     211,
     false,
     eps(0, 0, 176, 16, "Gray Steps"),
     {},
     didav_dud_11x0_model,
     "Tz_BeginEPSF\n"
     "/DeviceCMYK setcolorspace\n"
     "18 24 translate\n"
     "0 0 176 16 rectclip\n"
     "newpath\n"
     "1.0 setgray\n"
     "0 0 176 16 rectfill\n"
     "0 setgray\n"
     "0 0 176 16 rectstroke\n"
     "%%BeginDocument: Gray Steps\n"
     "(GrayscaleControlScales/Gray Steps.eps) run\n"
     "%%EndDocument\n"
     "Tz_EndEPSF\n"},
    // A plate of a separated CMYK page paints its own ink as black.
    {"magenta_plate",
     "DeviceCMYK",
     "CMYK Patches.eps",
     211,
     false,
     eps(0, 0, 240, 20, "CMYK Patches"),
     {"Magenta"},
     didav_dud_11x0_model,
     "Tz_BeginEPSF\n/DeviceCMYK setcolorspace\n18 24 translate\n0 0 240 20 rectclip\nnewpath\n"
     "0 0 0 0 setcmykcolor\n0 0 240 20 rectfill\n0 0 0 1.0 setcmykcolor\n1 setlinewidth\n"
     "0 0 240 20 rectstroke\n%%BeginDocument: CMYK Patches\n"
     "/setcmykcolor { pop pop exch pop 0 exch 0 exch 0 exch Tzsetcmykcolor } bind def \n"
     "(CMYKControlScales/CMYK Patches.eps) run\n"
     "%%EndDocument\n/setcmykcolor {Tzsetcmykcolor} bind def \nTz_EndEPSF\n"},
    // The plates of a separated grey job carry the CMYK scale, which the
    // DUD 11x0's interpreter reads from a folder of its own.
    {"cyan_plate_of_a_grey_job_dud",
     "DeviceGray",
     "CMYK Patches.eps",
     211,
     false,
     eps(0, 0, 240, 20, "CMYK Patches"),
     {"\f", "Cyan"},
     didav_dud_11x0_model,
     "Tz_BeginEPSF\n/DeviceCMYK setcolorspace\n18 24 translate\n0 0 240 20 rectclip\nnewpath\n"
     "1.0 setgray\n0 0 240 20 rectfill\n0 setgray\n0 0 240 20 rectstroke\n%%BeginDocument: CMYK "
     "Patches\n"
     "/setcmykcolor { pop pop pop 0 exch 0 exch 0 exch Tzsetcmykcolor } bind def \n"
     "(CMYKColorControlScales/CMYK Patches.eps) run\n"
     "%%EndDocument\n/setcmykcolor {Tzsetcmykcolor} bind def \nTz_EndEPSF\n"},
    {"yellow_plate_of_a_grey_job_redorudar",
     "DeviceGray",
     "CMYK Patches.eps",
     211,
     false,
     eps(0, 0, 240, 20, "CMYK Patches"),
     {"Yellow"},
     reved_redorudar_12_model,
     "Tz_BeginEPSF\n/DeviceCMYK setcolorspace\n18 24 translate\n0 0 240 20 rectclip\nnewpath\n"
     "1.0 setgray\n0 0 240 20 rectfill\n0 setgray\n0 0 240 20 rectstroke\n%%BeginDocument: CMYK "
     "Patches\n"
     "/setcmykcolor { pop exch pop exch pop 0 exch 0 exch 0 exch Tzsetcmykcolor } bind def \n"
     "(CMYKControlScales/CMYK Patches.eps) run\n"
     "%%EndDocument\n/setcmykcolor {Tzsetcmykcolor} bind def \nTz_EndEPSF\n"},
    {"black_plate",
     "DeviceGray",
     "CMYK Patches.eps",
     211,
     false,
     eps(0, 0, 240, 20, "CMYK Patches"),
     {"Black"},
     reved_redorudar_12_model,
     "Tz_BeginEPSF\n/DeviceCMYK setcolorspace\n18 24 translate\n0 0 240 20 rectclip\nnewpath\n"
     "1.0 setgray\n0 0 240 20 rectfill\n0 setgray\n0 0 240 20 rectstroke\n%%BeginDocument: CMYK "
     "Patches\n"
     "/setcmykcolor { exch pop exch pop exch pop 0 exch 0 exch 0 exch Tzsetcmykcolor } bind def \n"
     "(CMYKControlScales/CMYK Patches.eps) run\n"
     "%%EndDocument\n/setcmykcolor {Tzsetcmykcolor} bind def \nTz_EndEPSF\n"},
    // A spot plate: the white box and the scale as it is.
    {"spot_plate",
     "DeviceGray",
     "CMYK Patches.eps",
     211,
     false,
     eps(0, 0, 240, 20, "CMYK Patches"),
     {"PANTONE 185 C"},
     didav_dud_11x0_model,
     "Tz_BeginEPSF\n/DeviceCMYK setcolorspace\n18 24 translate\n0 0 240 20 rectclip\nnewpath\n"
     "1.0 setgray\n0 0 240 20 rectfill\n(CMYKColorControlScales/CMYK Patches.eps) "
     "run\nTz_EndEPSF\n"},
    // Names and titles come from outside: the path stays one string, the
    // title one comment line.
    {"parentheses_in_the_name",
     "DeviceCMYK",
     "Strip (v2.eps",
     211,
     false,
     eps(0, 0, 240, 20, "Strip\r\n(v2)\nshowpage"),
     {},
     didav_dud_11x0_model,
     "Tz_BeginEPSF\n/DeviceCMYK setcolorspace\n18 24 translate\n0 0 240 20 rectclip\nnewpath\n"
     "0 0 0 0 setcmykcolor\n0 0 240 20 rectfill\n0 0 0 1.0 setcmykcolor\n1 setlinewidth\n"
     "0 0 240 20 rectstroke\n%%BeginDocument: Strip  (v2) showpage\n"
     "(CMYKControlScales/Strip \\(v2.eps) run\n%%EndDocument\nTz_EndEPSF\n"},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PlacementCase. Without it a failing row is printed as raw bytes instead of its name.
void PrintTo(const PlacementCase& c, std::ostream* os) {
    *os << c.name;
}

class PlacementTable : public ControlScalePlacementTest,
                       public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(PlacementTable, WritesThePlacementOfThePage) {
    const PlacementCase& c = GetParam();
    // Must live until the marks are made, as the model decides the folder for plates of a grey
    // job: CMYKColorControlScales in cyan_plate_of_a_grey_job_dud, but CMYKControlScales in
    // yellow_plate_of_a_grey_job_redorudar.
    ScopedPressModel model(c.model());
    // The next assignment picks its target field: only a grey page with no plates in the queue
    // uses grey_scale. black_plate is DeviceGray too, but its plate makes it take cmyk_scale. The
    // std::string there makes the comparison one of text and not of pointers.
    page->colour_model = c.colour_model;
    (c.colour_model == std::string("DeviceGray") && c.plates.empty() ? page->grey_scale
                                                                     : page->cmyk_scale) = c.scale;
    page->placement_code = c.code;
    page->print_slug = c.slug;
    reader.files[platform::from_utf8(c.scale)] = c.facts;
    push_plates(c.plates);

    const std::vector<std::string> texts = mark_page();
    // An ASSERT, since texts[0] below would read past the end if nothing was written. With a slug,
    // the scale's text comes first and the slug's is left unchecked.
    ASSERT_EQ(c.slug ? 2u : 1u, texts.size());
    EXPECT_TRUE(same_postscript(c.expected, texts[0]));
    EXPECT_TRUE(take_warnings().empty());
}

// The row's name becomes the end of the test's name, so it must be unique in the table and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Placements, PlacementTable, ::testing::ValuesIn(placement_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Marks two pages with one setup, a CMYK one and then a grey one, and compares the full paths
// asked of the reader. The exact list also shows that each scale is read once.
TEST_F(ControlScalePlacementTest, ReadsTheScaleFromItsKindsFolder) {
    page->cmyk_scale = "CMYK Patches.eps";
    reader.files[L"CMYK Patches.eps"] = eps(0, 0, 240, 20, "CMYK Patches");
    mark_page();
    page->colour_model = "DeviceGray";
    page->grey_scale = "Gray Steps.eps";
    reader.files[L"Gray Steps.eps"] = eps(0, 0, 176, 16, "Gray Steps");
    mark_page();

    EXPECT_EQ((std::vector<std::wstring>{
                  program.wide() + L"/psfs/CMYKControlScales/CMYK Patches.eps",
                  program.wide() + L"/psfs/GrayscaleControlScales/Gray Steps.eps"}),
              reader.paths_read);
}

// The pages that go without a scale: each row gives the scale's name and what
// the reader knows of it; the slug is wanted and follows, centred, with
// whatever warning the row expects.
struct MissingScaleCase {
    const char* name;
    const char* scale;
    bool readable;
    EpsFacts facts;
    // Whether the reader must be asked at all. The empty name and the refused ones stop before the
    // reader is reached.
    bool read;
    // Null where the scale is left out silently; otherwise the one warning expected, starting with
    // the job id.
    const wchar_t* warning;
};

// The refused names are given as readable EPS files of 10 by 10 points, which would fit beside the
// slug, so the name alone can be the reason they are left out. A file that cannot be opened gives
// no warning.
const MissingScaleCase missing_scale_cases[] = {
    {"no_scale_chosen", "", true, {}, false, nullptr},
    {"file_cannot_be_opened", "Gone.eps", false, {}, true, nullptr},
    // A file with a bounding box but no EPS header: the slug does not move
    // aside for a scale that is not there.
    {"not_an_eps_file", "Notes.txt", true, EpsFacts{false, 0, 0, 300, 40, ""}, true,
     L"42: The control scale is not an EPS file and was left off the page."},
    // 420 + 144 > 556 points printable.
    {"too_wide_beside_the_slug", "Wide.eps", true, eps(0, 0, 420, 20, "Wide"), true,
     L"42: The control scale is too wide to share the page with the job slug and was left off the "
     L"page."},
    // Names must not reach outside the scales' folder.
    {"name_with_a_folder", "../../Secret.eps", true, eps(0, 0, 10, 10, "x"), false, nullptr},
    {"name_of_the_parent", "..", true, eps(0, 0, 10, 10, "x"), false, nullptr},
    {"name_with_a_backslash", "a\\Secret.eps", true, eps(0, 0, 10, 10, "x"), false, nullptr},
};

void PrintTo(const MissingScaleCase& c, std::ostream* os) {
    *os << c.name;
}

class MissingScaleTable : public ControlScalePlacementTest,
                          public ::testing::WithParamInterface<MissingScaleCase> {};

TEST_P(MissingScaleTable, LeavesThePageWithoutAScaleAndCentresTheSlug) {
    const MissingScaleCase& c = GetParam();
    // Narrow enough that the 420 point scale fits alone but not with the slug, 420 + 144 = 564.
    // The 300 point file would fit at 444, so its row must fail for another reason.
    type->page_sizes[0].printable_width = 556;
    page->cmyk_scale = c.scale;
    page->print_slug = true;
    page->slug_contents = 0;
    const std::wstring file = platform::from_utf8(c.scale);
    // Stores the facts under the last part of the name, so "../../Secret.eps" is known as
    // "Secret.eps". With no separator find_last_of gives npos, and adding 1 wraps to 0, which
    // keeps the whole name.
    if (c.readable)
        reader.files[file.substr(file.find_last_of(L"/\\") + 1)] = c.facts;

    const std::vector<std::string> texts = mark_page();
    ASSERT_EQ(1u, texts.size());
    // 612 / 2 - 144 / 2 = 234, the slug centred by itself, at the bottom margin of 24.
    EXPECT_NE(std::string::npos, texts[0].find("234 24 translate\n")) << texts[0];
    EXPECT_EQ(c.read, !reader.paths_read.empty());
    const std::vector<std::wstring> warnings = take_warnings();
    EXPECT_EQ(c.warning ? std::vector<std::wstring>{c.warning} : std::vector<std::wstring>{},
              warnings);
}

INSTANTIATE_TEST_SUITE_P(Pages, MissingScaleTable, ::testing::ValuesIn(missing_scale_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The same scale on the same page is accepted first and refused once the slug is wanted: 400 fits
// in 500, but 400 + 144 = 544 does not.
TEST_F(ControlScalePlacementTest, TooWideOnlyWhenTheSlugIsWanted) {
    type->page_sizes[0].printable_width = 500;
    page->cmyk_scale = "Wide.eps";
    reader.files[L"Wide.eps"] = eps(0, 0, 400, 20, "Wide");

    EXPECT_EQ(1u, mark_page().size());
    page->print_slug = true;
    page->slug_contents = 0;
    const std::vector<std::string> texts = mark_page();
    ASSERT_EQ(1u, texts.size());
    EXPECT_EQ(0u, texts[0].find("Tz_BeginEPSF\n/DeviceCMYK setcolorspace\n234 24 translate\n"));
    // Taken for the first time here, so one warning is the total of both pages.
    EXPECT_EQ(1u, take_warnings().size());
}

TEST_F(ControlScalePlacementTest, WarningsNeedAReportDestination) {
    setup->set_report_destination(nullptr);
    page->cmyk_scale = "Notes.txt";
    reader.files[L"Notes.txt"] = EpsFacts{};

    // No scale and no slug means no text at all, while mark_page still checks that the call
    // answers true.
    EXPECT_TRUE(mark_page().empty());
    EXPECT_TRUE(take_warnings().empty());
}

TEST_F(ControlScalePlacementTest, PlatesOfARecombinedJobFrameOnlyBlack) {
    page->colour_model = "DeviceGray";
    page->cmyk_scale = "CMYK Patches.eps";
    reader.files[L"CMYK Patches.eps"] = eps(0, 0, 240, 20, "CMYK Patches");
    for (const bool recombine : {true, false}) {
        SCOPED_TRACE(recombine ? "recombined" : "plate by plate");
        page->recombine = recombine;
        // Five entries for four pages: the form feed is no plate. One setup serves both rounds, so
        // the second must pass over it to meet Cyan again, as cyan_plate_of_a_grey_job_dud does
        // with one in front.
        push_plates({"Cyan", "Magenta", "Yellow", "Black", "\f"});
        std::vector<bool> framed;
        // One page per plate, in the order pushed. at(0) throws when a page got no text, where []
        // would be undefined.
        for (int i = 0; i < 4; ++i)
            framed.push_back(mark_page().at(0).find("rectstroke") != std::string::npos);
        EXPECT_EQ(recombine ? (std::vector<bool>{false, false, false, true})
                            : std::vector<bool>(4, true),
                  framed);
    }
}

TEST_F(ControlScalePlacementTest, ACustomPageTakesTheHardwareMargins) {
    page->width = 500;
    page->height = 700;
    // Four different values, so a mixed-up side shows in the result: left gives 30 and bottom
    // gives 40.
    type->hw_left = 30;
    type->hw_bottom = 40;
    type->hw_right = 10;
    type->hw_top = 20;
    page->cmyk_scale = "CMYK Patches.eps";
    reader.files[L"CMYK Patches.eps"] = eps(0, 0, 240, 20, "CMYK Patches");

    const std::vector<std::string> texts = mark_page();
    ASSERT_EQ(1u, texts.size());
    // Bottom margin 700 - 20 - 640 = 40.
    EXPECT_NE(std::string::npos, texts[0].find("\n30 40 translate\n")) << texts[0];
    EXPECT_EQ(1, type->custom_calls);
}

TEST_F(ControlScalePlacementTest, AResetOnlyStartsThePagesAgain) {
    page->cmyk_scale = "CMYK Patches.eps";
    page->print_slug = true;
    reader.files[L"CMYK Patches.eps"] = eps(0, 0, 240, 20, "CMYK Patches");
    // Both incoming results are tried, since a reset must hand back what it was given and not an
    // answer of its own.
    for (const bool result : {true, false}) {
        EXPECT_EQ(result,
                  setup->AddPageMarks(page.get(), type.get(), 0, true, result, interpreter.get()));
        EXPECT_TRUE(take_texts().empty());
    }
    EXPECT_TRUE(reader.paths_read.empty());
    // Marks are still made when the incoming result is false: two texts, the scale's and the
    // slug's, and false comes back.
    EXPECT_EQ(2u, mark_page(false).size());
}

TEST_F(ControlScalePlacementTest, AnswersTheQueueByItsName) {
    IHvUnknown* unknown = static_cast<IHvPSPageSetup*>(setup.get());
    const InterfacePtr<IHvUnknown> holder(unknown);
    // Each interface is a base with an address of its own, so the pointers must be compared after
    // a cast to the same interface type.
    EXPECT_EQ(static_cast<ISeparationsQueue*>(setup.get()),
              holder.query<ISeparationsQueue>().get());
    EXPECT_EQ(static_cast<IHvPSPageSetup*>(setup.get()), holder.query<IHvPSPageSetup>().get());
    EXPECT_EQ(nullptr, holder.query<IHvPSPageDevice>().get());
}

} // namespace
