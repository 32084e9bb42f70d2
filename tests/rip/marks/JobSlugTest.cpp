// The job slug: its box beside the control scale or centred at the bottom,
// its lines and their values, and the texts of the job written into it.

#include "MarkFixture.h"

#include "core/ScopedSystemLog.h"
#include "rip/marks/ControlScalePageSetup.h"
#include "support/FakeJobInfo.h"
#include "support/FakePrinterType.h"

#include <gtest/gtest.h>

namespace {

using namespace marks_test;

// The line procedures every slug on a frame plate carries, written out as
// the slug must hold them: each item laid out on as many lines as it needs,
// broken after a blank or a slash, in the largest type that fits the box.
const std::string procedures =
    "/JSlgTextY 28 def\n"
    "/JSlgLine 1 def\n"
    "/JSlgUpdateLn {\n"
    "\tJSlgLine 4 gt {\n"
    "\t  /JSlgTextX JSlgTextX 72 add def\n"
    "\t  /JSlgTextY 28 def\n"
    "\t  /JSlgLine 1 def\n"
    "\t} {\n"
    "\t  /JSlgTextY JSlgTextY 6 sub def\n"
    "\t  /JSlgLine JSlgLine 1 add def\n"
    "\t} ifelse\n"
    "\tJSlgTextX JSlgTextY moveto\n"
    "} def\n"
    "/JSlgBreak {\n"
    "  /JSlgWidth exch def\n"
    "  /JSlgRest exch def\n"
    "  JSlgRest stringwidth pop JSlgWidth le {\n"
    "\tJSlgRest length\n"
    "  } {\n"
    "\t/JSlgFit 1 def\n"
    "\t{\n"
    "\t  JSlgFit JSlgRest length ge {exit} if\n"
    "\t  JSlgRest 0 JSlgFit 1 add getinterval stringwidth pop JSlgWidth gt {exit} if\n"
    "\t  /JSlgFit JSlgFit 1 add def\n"
    "\t} loop\n"
    "\t/JSlgCut JSlgFit def\n"
    "\tJSlgFit -1 1 {\n"
    "\t  /JSlgAt exch def\n"
    "\t  JSlgRest JSlgAt 1 sub get dup 32 eq exch 47 eq or {/JSlgCut JSlgAt def exit} if\n"
    "\t} for\n"
    "\tJSlgCut\n"
    "  } ifelse\n"
    "} def\n"
    "/JSlgWrap {\n"
    "  /JSlgText exch def\n"
    "  /JSlgCount 0 def\n"
    "  /lim 61 def\n"
    "  {\n"
    "\tJSlgText length 0 eq {exit} if\n"
    "\t/JSlgTake JSlgText lim JSlgBreak def\n"
    "\tJSlgShow {\n"
    "\t  JSlgTextX JSlgTextY moveto\n"
    "\t  JSlgCount 0 gt {(  ) show} if\n"
    "\t  JSlgText 0 JSlgTake getinterval show\n"
    "\t  JSlgUpdateLn\n"
    "\t} if\n"
    "\t/JSlgCount JSlgCount 1 add def\n"
    "\t/JSlgText JSlgText JSlgTake JSlgText length JSlgTake sub getinterval def\n"
    "\t{\n"
    "\t  JSlgText length 0 eq {exit} if\n"
    "\t  JSlgText 0 get 32 ne {exit} if\n"
    "\t  /JSlgText JSlgText 1 JSlgText length 1 sub getinterval def\n"
    "\t} loop\n"
    "\t/lim 58 def\n"
    "  } loop\n"
    "  JSlgCount\n"
    "} def\n"
    "/JSlgPrintItems {\n"
    "  /JSlgShow false def\n"
    "  /JSlgSize 3 def\n"
    "  [5 4.5 4 3.5] {\n"
    "\tdup /Helvetica-ISOLatin1 findfont exch scalefont setfont\n"
    "\t0 JSlgItems {JSlgWrap add} forall 10 le {/JSlgSize exch def exit} {pop} ifelse\n"
    "  } forall\n"
    "  /Helvetica-ISOLatin1 findfont JSlgSize scalefont setfont\n"
    "  /JSlgShow true def\n"
    "  JSlgItems {JSlgWrap pop} forall\n"
    "} def\n";

// Each test sets fields of the page device, takes the job's texts with fill_slug_texts where it
// needs them, and calls slug() or lines(), which put one page through the setup and read back what
// the interpreter recorded. One setup serves the whole test, so its page count and its queued
// plates carry over from call to call, and the order of the calls matters.
class JobSlugTest : public MarkFixture {
protected:
    JobSlugTest() {
        page->print_slug = true;
        page->colour_path = "Coated FOGRA39 > Proof Press";
        job->job_id = 42;
        // The path holds backslashes and a balanced pair of parentheses, the job name an opening
        // parenthesis without its partner. The slug must escape all of them, since a bare one
        // would change where the PostScript string ends.
        job->document_path = L"C:\\Jobs\\brochure (final).ps";
        job->job_name = L"Brochure (final";
    }

    // The slug of the next page.
    std::string slug() {
        // False as the fourth argument goes on with the page count, where reset() passes true. The
        // slug is the last text written for a page, so back() skips a control scale before it and
        // anything an earlier reset() left in the recorder.
        setup->AddPageMarks(page.get(), type.get(), 0, false, true, interpreter.get());
        std::vector<std::string> texts = take_texts();
        EXPECT_FALSE(texts.empty());
        // The check above does not stop the test, so the empty case returns here; back() on an
        // empty vector is undefined.
        return texts.empty() ? std::string() : texts.back();
    }

    // The slug's lines: what follows the procedures.
    std::string lines() {
        // The position and the box come before the procedures and are cut off here, so a test that
        // uses lines() says nothing about them. A slug without the procedures, such as a white
        // box, fails the check and gives an empty string.
        const std::string text = slug();
        const size_t from = text.find(procedures);
        EXPECT_NE(std::string::npos, from) << text;
        return from == std::string::npos ? std::string() : text.substr(from + procedures.size());
    }

    // Differs from slug() only in the fourth argument. The slug after it is page 1 again, so this
    // call uses up no page number itself.
    void reset() { setup->AddPageMarks(page.get(), type.get(), 0, true, true, interpreter.get()); }

    // Declared in the derived class, so it is made after the fixture's EPS reader is installed and
    // released before that reader is taken out again.
    InterfacePtr<HvObject<ControlScalePageSetup>> setup = make<ControlScalePageSetup>();
    InterfacePtr<HvObject<test_support::FakeJobInfo>> job = make<test_support::FakeJobInfo>();
};

TEST_F(JobSlugTest, WithoutAScaleTheBoxIsCentredOnTheBottomMargin) {
    test_support::FakePrinterTypes types;
    types.add(test_support::make_proof_press());
    page->device_name = "Proof Press 1";
    page->media_class = "Bond";
    // The weight need not be one the printer type lists: 78 still gives Normal Bond, as 75 and 80
    // do in the value table below, while 81 finds nothing.
    page->media_weight = 78;
    // Takes every text of the job. The page's own choice of lines stays at the fake's default,
    // with which all six lines appear.
    setup->fill_slug_texts(*job.get(), 0xFFFF);

    // 612 / 2 - 72 = 234; the bottom margin is 24.
    EXPECT_TRUE(same_postscript("Tz_BeginEPSF\n"
                                "/DeviceCMYK setcolorspace\n"
                                "234 24 translate\n" +
                                    latin1_helvetica_5 +
                                    "0 0 144 36 rectclip\n"
                                    "newpath\n"
                                    "0 0 0 0 setcmykcolor\n"
                                    "0 0 144 36 rectfill\n"
                                    "0 0 0 1.0 setcmykcolor\n"
                                    "1 setlinewidth\n"
                                    "0 0 144 36 rectstroke\n"
                                    "0.5 setlinewidth newpath\n"
                                    "72 0 moveto\n"
                                    "72 36 lineto\n"
                                    "stroke\n"
                                    "/JSlgTextX 3 def\n" +
                                    procedures +
                                    "/JSlgItems [\n"
                                    "(Document: C:\\\\Jobs\\\\brochure \\(final\\).ps)\n"
                                    "(Job: Brochure \\(final)\n"
                                    "(Media: Normal Bond)\n"
                                    "(Page: 1)\n"
                                    "(Color: Coated FOGRA39 > Proof Press)\n"
                                    "(Job ID: 42)\n"
                                    "] def\nJSlgPrintItems\n"
                                    "Tz_EndEPSF\n",
                                slug()));
}

TEST_F(JobSlugTest, StandsRightOfTheScale) {
    // The page is DeviceGray, so the grey scale is the one placed. The reader's table has no entry
    // for the CMYK file, and an attempt to read it would throw.
    page->cmyk_scale = "CMYK Patches.eps";
    page->colour_model = "DeviceGray";
    page->grey_scale = "Gray Steps.eps";
    reader.files[L"Gray Steps.eps"] = eps(0, 0, 176, 16, "Gray Steps");
    // With no line chosen the box, its divider and the procedures are still written; only the item
    // array is empty.
    page->slug_contents = 0;

    // The origin is the corner of Letter's printable area, 18 from the left and 24 from the
    // bottom. The scale is 176 wide, so the box starts at 176, its divider stands at 176 + 72 =
    // 248 and its text at 176 + 3 = 179. On a grey page the box is painted with setgray instead of
    // setcmykcolor.
    EXPECT_TRUE(same_postscript("Tz_BeginEPSF\n"
                                "/DeviceCMYK setcolorspace\n"
                                "18 24 translate\n" +
                                    latin1_helvetica_5 +
                                    "176 0 144 36 rectclip\n"
                                    "newpath\n"
                                    "1.0 setgray\n"
                                    "176 0 144 36 rectfill\n"
                                    "0 setgray\n"
                                    "176 0 144 36 rectstroke\n"
                                    "0.5 setlinewidth newpath\n"
                                    "248 0 moveto\n"
                                    "248 36 lineto\n"
                                    "stroke\n"
                                    "/JSlgTextX 179 def\n" +
                                    procedures +
                                    "/JSlgItems [\n] def\nJSlgPrintItems\nTz_EndEPSF\n",
                                slug()));
}

// The box stands against the scale's right edge also when the scale's
// bounding box does not start at its origin.
TEST_F(JobSlugTest, StandsAgainstAScaleWithAnOffsetBoundingBox) {
    page->cmyk_scale = "Offset.eps";
    page->placement_code = 222;
    reader.files[L"Offset.eps"] = eps(10, 10, 110, 60, "Offset");

    // The scale is centred with the slug: 306 - 50 - 72 = 184.
    const std::string text = slug();
    EXPECT_EQ(0u, text.find("Tz_BeginEPSF\n/DeviceCMYK setcolorspace\n184 383 translate\n"))
        << text;
    // The box starts at the scale's width, 110 - 10 = 100, and not at its right coordinate 110.
    EXPECT_NE(std::string::npos, text.find("\n100 0 144 36 rectclip\n")) << text;
}

TEST_F(JobSlugTest, DocumentAndPageLinesCountThePagesFromEachReset) {
    // 0x01 chooses the document line and 0x10 the page line.
    page->slug_contents = 0x11;
    setup->fill_slug_texts(*job.get(), 0x11);
    const std::string document = "(Document: C:\\\\Jobs\\\\brochure \\(final\\).ps)\n";

    // The parameter hides the fixture's page device inside the lambda; it is the expected page
    // line.
    const auto items = [&](const char* page) {
        return "/JSlgItems [\n" + document + page + "] def\nJSlgPrintItems\nTz_EndEPSF\n";
    };
    // Both calls pass the same arguments, so the step from 1 to 2 can only come from the count the
    // setup keeps.
    EXPECT_EQ(items("(Page: 1)\n"), lines());
    EXPECT_EQ(items("(Page: 2)\n"), lines());
    reset();
    EXPECT_EQ(items("(Page: 1)\n"), lines());
}

TEST_F(JobSlugTest, TheJobsTextsAreTakenAsTheSetupChooses) {
    // Two masks work together: the page's decides which lines are printed, the one given to
    // fill_slug_texts which texts are taken from the job. A line that is chosen while its text was
    // not taken keeps its label with nothing after it, as "(Job: )" shows.
    page->slug_contents = 0xFFFF;
    // 0x81: the document path and the job id, not the name.
    setup->fill_slug_texts(*job.get(), 0x81);

    const std::string text = lines();
    EXPECT_NE(std::string::npos, text.find("(Document: C:\\\\Jobs\\\\brochure \\(final\\).ps)\n"))
        << text;
    EXPECT_NE(std::string::npos, text.find("(Job: )\n")) << text;
    EXPECT_NE(std::string::npos, text.find("(Job ID: 42)\n")) << text;
}

// A name typed with line breaks stays inside its string literal.
TEST_F(JobSlugTest, LineBreaksInAJobNameStayInItsString) {
    page->slug_contents = 0x02;
    // Unescaped, the closing parenthesis in this name would end the string and the rest would run
    // as PostScript operators.
    job->job_name = L"Proof\r\n) 0 0 moveto (x";
    setup->fill_slug_texts(*job.get(), 0x02);

    // The slug holds the breaks as the octal escapes \015 and \012 and a backslash before each
    // parenthesis, so the whole name stays one string on one line.
    EXPECT_EQ("/JSlgItems [\n(Job: Proof\\015\\012\\) 0 0 moveto \\(x)\n] "
              "def\nJSlgPrintItems\nTz_EndEPSF\n",
              lines());
}

// Of the path's 300 characters the first 255 are kept. The label "Document: " is not counted
// against them.
TEST_F(JobSlugTest, ATextIsCutToTheJobsBuffer) {
    page->slug_contents = 0x01;
    job->document_path = std::wstring(300, L'a');
    setup->fill_slug_texts(*job.get(), 0x01);

    EXPECT_EQ("/JSlgItems [\n(Document: " + std::string(255, 'a') +
                  ")\n] def\nJSlgPrintItems\nTz_EndEPSF\n",
              lines());
}

// One row of the table: the settings of a page and the media and colour lines they must give.
struct ValueCase {
    const char* name;
    const char* colour_model;
    // Queued before the page is marked. An empty list leaves the page a composite one; a name
    // makes it a plate of a separated job.
    std::vector<std::string> plates;
    const char* colour_path;
    // Shown instead of the colour path only on a grey page that is not a plate.
    const char* colour_adjustment;
    const char* media_class;
    double media_weight;
    const char* device_name;
    const char* expected;
};

// The weights try the matching from both sides: 75 and 80 give Normal Bond, 81 is too far off and
// leaves the media blank, and 105 gives Heavyweight Bond. A missing media value leaves its line
// blank, but a missing colour path prints "Not Specified", even with an adjustment set, because
// that page is not grey.
const ValueCase value_cases[] = {
    {"cmyk_page_shows_the_colour_path",
     "DeviceCMYK",
     {},
     "Path",
     "Tweak",
     "Bond",
     75,
     "Proof Press 1",
     "(Media: Normal Bond)\n(Color: Path)\n"},
    {"grey_page_shows_its_adjustment",
     "DeviceGray",
     {},
     "Path",
     "Tweak",
     "Bond",
     105,
     "Proof Press 1",
     "(Media: Heavyweight Bond)\n(Color: Tweak)\n"},
    {"grey_plate_shows_the_colour_path",
     "DeviceGray",
     {"Black"},
     "Path",
     "Tweak",
     "Bond",
     80,
     "Proof Press 1",
     "(Media: Normal Bond)\n(Color: Path)\n"},
    {"no_colour_named",
     "DeviceCMYK",
     {},
     "",
     "Tweak",
     "Film",
     0,
     "Proof Press 1",
     "(Media: Transparency)\n(Color: Not Specified)\n"},
    {"weight_off_by_more_than_5",
     "DeviceCMYK",
     {},
     "Path",
     "",
     "Bond",
     81,
     "Proof Press 1",
     "(Media: )\n(Color: Path)\n"},
    {"no_media_class",
     "DeviceCMYK",
     {},
     "Path",
     "",
     "",
     75,
     "Proof Press 1",
     "(Media: )\n(Color: Path)\n"},
    {"printer_type_not_loaded",
     "DeviceCMYK",
     {},
     "Path",
     "",
     "Bond",
     75,
     "Other Press",
     "(Media: )\n(Color: Path)\n"},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ValueCase. Without it a failing row would be shown as raw bytes.
void PrintTo(const ValueCase& c, std::ostream* os) {
    *os << c.name;
}

// Adds only the parameter interface, because JobSlugTest already derives from testing::Test;
// TestWithParam would bring in that base a second time.
class SlugValueTable : public JobSlugTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(SlugValueTable, ShowsTheMediaAndColourOfThePage) {
    const ValueCase& c = GetParam();
    test_support::FakePrinterTypes types;
    types.add(test_support::make_proof_press());
    page->colour_model = c.colour_model;
    // The plates must be in the queue before lines() runs, since marking a page takes its plate
    // from there.
    for (const std::string& plate : c.plates)
        setup->Push(plate);
    page->colour_path = c.colour_path;
    page->colour_adjustment = c.colour_adjustment;
    page->media_class = c.media_class;
    page->media_weight = c.media_weight;
    page->device_name = c.device_name;
    // 0x0C chooses the media and colour lines. Neither takes a text from the job, so
    // fill_slug_texts is not called.
    page->slug_contents = 0x0C;

    EXPECT_EQ("/JSlgItems [\n" + std::string(c.expected) + "] def\nJSlgPrintItems\nTz_EndEPSF\n",
              lines());
}

// Each row's name becomes part of its test's name, so it must be unique and made of letters,
// digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Values, SlugValueTable, ::testing::ValuesIn(value_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Plates that are not the frame plate get a white box, without lines, and do
// not count as pages of the slug.
TEST_F(JobSlugTest, OtherPlatesOfARecombinedJobGetAWhiteBox) {
    page->recombine = true;
    page->slug_contents = 0x10;
    // These entries serve four pages: Cyan, Black, Cyan, Black. The form feed is a marker that is
    // skipped on the way to the next name, so the third page gets the second Cyan.
    for (const char* plate : {"Cyan", "Black", "\f", "Cyan", "Black"})
        setup->Push(plate);

    // Position, clip and white fill are those of a full slug; the outline, the divider, the
    // procedures and the items are left out.
    const std::string white_box =
        "Tz_BeginEPSF\n/DeviceCMYK setcolorspace\n234 24 translate\n" + latin1_helvetica_5 +
        "0 0 144 36 rectclip\nnewpath\n0 0 0 0 setcmykcolor\n0 0 144 36 rectfill\n"
        "Tz_EndEPSF\n";
    // Compared through slug(), because lines() would fail on a text without the procedures. Only
    // the Black plates advance the count, so the fourth page reads "Page: 2".
    EXPECT_EQ(white_box, slug());
    EXPECT_EQ("/JSlgItems [\n(Page: 1)\n] def\nJSlgPrintItems\nTz_EndEPSF\n", lines());
    EXPECT_EQ(white_box, slug());
    EXPECT_EQ("/JSlgItems [\n(Page: 2)\n] def\nJSlgPrintItems\nTz_EndEPSF\n", lines());
}

TEST_F(JobSlugTest, AFailedSlugIsLoggedAndThePageGoesOn) {
    ScopedSystemLog log;
    page->fail_slug_contents = true;
    page->cmyk_scale = "CMYK Patches.eps";
    reader.files[L"CMYK Patches.eps"] = eps(0, 0, 240, 20, "CMYK Patches");

    // The failure of the slug must not reach the caller: the page still succeeds, its single text
    // is the control scale, and the log holds one line about the slug.
    EXPECT_TRUE(setup->AddPageMarks(page.get(), type.get(), 0, false, true, interpreter.get()));
    EXPECT_EQ(1u, take_texts().size());
    EXPECT_EQ(std::vector<std::wstring>{L"Job Slug Failed\t1"}, log.lines());
}

} // namespace
