// The proof label: its PostScript, its place for each position and
// rotation, the plates it frames, and the pages that go without it.

#include "MarkFixture.h"

#include "rip/marks/ProofMarkPageSetup.h"

#include <gtest/gtest.h>

namespace {

using namespace marks_test;

class ProofMarkTest : public MarkFixture {
protected:
    // Gives the label its words: tests that leave colour_path alone expect this path after "Proof:
    // ".
    ProofMarkTest() { page->colour_path = "Coated FOGRA39 > Proof Press"; }

    // The result argument is both what AddPageMarks is told and what it must answer, so each call
    // also checks that the mark setup hands the result on unchanged, whether or not it writes a
    // label. Tests that call this in a loop count on take_texts giving just the texts of the
    // latest call.
    std::vector<std::string> mark_page(bool reset = false, bool result = true) {
        EXPECT_EQ(result,
                  setup->AddPageMarks(page.get(), type.get(), 0, reset, result, interpreter.get()));
        return take_texts();
    }

    // The label's place: what stands between the page's height and the white.
    std::string placement() {
        const std::vector<std::string> texts = mark_page();
        // ASSERT_EQ needs a function that returns void, so this helper expects one text and then
        // returns early by hand, before texts[0] is read.
        EXPECT_EQ(1u, texts.size());
        if (texts.size() != 1)
            return {};
        const std::string& text = texts[0];
        // The search string is 14 characters long, so the result starts right after it. Cutting 7
        // more characters from the end drops the "0 0 0 0" in front of the first setcmykcolor and
        // keeps the blank after the last operator. This works for a CMYK page 792 points high.
        const size_t from = text.find("/PGHT 792 def ") + 14;
        return text.substr(from, text.find(" setcmykcolor ") - from - 7);
    }

    // One setup serves all the calls of a test, so plates pushed into it stay there from one
    // mark_page to the next.
    InterfacePtr<HvObject<ProofMarkPageSetup>> setup = make<ProofMarkPageSetup>();
};

TEST_F(ProofMarkTest, WritesTheLabelAtTheBottomCentre) {
    const std::vector<std::string> texts = mark_page();
    ASSERT_EQ(1u, texts.size());
    // LM 18 and TOP 12 from the Letter page size; TM 792 - 12, RM 612 - 18.
    EXPECT_TRUE(same_postscript(
        " gsave initgraphics "
        "/inch 72 def /LM 18  def /BM 12  def /TM 780  def /RM 594  def " +
            latin1_helvetica_5 +
            "0 0 moveto "
            "/tempBXWD ( Proof: Coated FOGRA39 > Proof Press ) stringwidth pop def "
            "/BXWD tempBXWD 2 add def /BXHT 9 def /PGWD 612 def /PGHT 792 def "
            "PGWD 2.0 div  BXWD 2.0 div sub BM translate "
            "0 0 0 0 setcmykcolor "
            "newpath 0 0 moveto BXWD 0 rlineto 0 BXHT rlineto BXWD neg 0 rlineto closepath "
            "gsave fill grestore 0 0 0 1 setcmykcolor 0.5 setlinewidth stroke "
            "1 3 moveto ( Proof: Coated FOGRA39 > Proof Press ) show "
            "grestore ",
        texts[0]));
}

TEST_F(ProofMarkTest, AGreyPageIsWhiteAndBlackInGrey) {
    page->colour_model = "DeviceGray";
    const std::vector<std::string> texts = mark_page();
    ASSERT_EQ(1u, texts.size());
    // In setgray 1 is white and 0 is black, the reverse of the ink amounts of setcmykcolor. The
    // long string also pins the order: fill in white first, then outline in black.
    EXPECT_NE(
        std::string::npos,
        texts[0].find(
            "BM translate 1 setgray newpath 0 0 moveto BXWD 0 rlineto 0 BXHT rlineto BXWD neg 0 "
            "rlineto closepath gsave fill grestore 0 setgray 0.5 setlinewidth stroke "))
        << texts[0];
}

// The expected text moves the origin so that the turned box stays inside the margins. At the top
// left with rotation 90 the box's width runs up and its height runs left, so the origin goes to LM
// + BXHT and TM - BXWD. At 270 the width runs down and the height right, so LM and TM need no
// correction.
struct PlaceCase {
    int32_t position;
    int32_t rotation;
    const char* expected;
};

// Every position (top left, top centre, top right, middle left, centre,
// middle right, bottom left, bottom centre, bottom right) at every rotation.
const PlaceCase place_cases[] = {
    {0, 0, "LM TM BXHT sub translate "},
    {0, 90, "LM BXHT add TM BXWD sub translate 90 rotate "},
    {0, 180, "LM BXWD add TM translate 180 rotate "},
    {0, 270, "LM TM translate 90 neg rotate "},
    {1, 0, "PGWD 2.0 div  BXWD 2.0 div sub TM BXHT sub translate "},
    {1, 90, "PGWD 2.0 div  TM BXWD sub translate 90 rotate "},
    {1, 180, "PGWD 2.0 div  BXWD 2.0 div sub TM translate 180 rotate "},
    {1, 270, "PGWD 2.0 div  TM translate 90 neg rotate "},
    {2, 0, "RM BXWD sub TM BXHT sub translate "},
    {2, 90, "RM TM BXWD sub translate 90 rotate "},
    {2, 180, "RM TM translate 180 rotate "},
    {2, 270, "RM BXHT sub TM translate 90 neg rotate "},
    {3, 0, "LM PGHT 2.0 div translate "},
    {3, 90, "LM BXHT add PGHT 2.0 div BXWD 2.0 div sub translate 90 rotate "},
    {3, 180, "LM BXWD add PGHT 2.0 div translate 180 rotate "},
    {3, 270, "LM PGHT 2.0 div translate 90 neg rotate "},
    {4, 0, "PGWD 2.0 div  BXWD 2.0 div sub PGHT 2.0 div translate "},
    {4, 90, "90 rotate "},
    {4, 180, "180 rotate "},
    {4, 270, "90 neg rotate "},
    {5, 0, "RM BXWD sub PGHT 2.0 div translate "},
    {5, 90, "RM PGHT 2.0 div BXWD 2.0 div sub translate 90 rotate "},
    {5, 180, "RM PGHT 2.0 div translate 180 rotate "},
    {5, 270, "RM BXHT sub PGHT 2.0 div translate 90 neg rotate "},
    {6, 0, "LM BM translate "},
    {6, 90, "LM BXHT add BM translate 90 rotate "},
    {6, 180, "LM BXWD add BM BXHT add translate 180 rotate "},
    {6, 270, "LM BM BXWD add translate 90 neg rotate "},
    {7, 0, "PGWD 2.0 div  BXWD 2.0 div sub BM translate "},
    {7, 90, "PGWD 2.0 div  BM translate 90 rotate "},
    {7, 180, "PGWD 2.0 div  BXWD 2.0 div sub BM BXHT add translate 180 rotate "},
    {7, 270, "PGWD 2.0 div  BM BXWD add translate 90 neg rotate "},
    {8, 0, "RM BXWD sub BM translate "},
    {8, 90, "RM BM translate 90 rotate "},
    {8, 180, "RM BM BXHT add translate 180 rotate "},
    {8, 270, "RM BXHT sub BM BXWD add translate 90 neg rotate "},
    // Positions outside 0 to 8 are the bottom centre.
    {9, 0, "PGWD 2.0 div  BXWD 2.0 div sub BM translate "},
    {-1, 90, "PGWD 2.0 div  BM translate 90 rotate "},
};

TEST_F(ProofMarkTest, PlacesTheLabelForEachPositionAndRotation) {
    for (const PlaceCase& c : place_cases) {
        SCOPED_TRACE("position " + std::to_string(c.position) + ", rotation " +
                     std::to_string(c.rotation));
        // The same page and setup go through the whole table, so a placement must come from the
        // page's present values and not from an earlier call.
        page->mark_position = c.position;
        page->rotation = c.rotation;
        EXPECT_EQ(c.expected, placement());
    }
}

TEST_F(ProofMarkTest, TheLabelIsAPostScriptString) {
    // Brackets and the backslash get a backslash in front, and the line feed becomes the octal
    // \012. The escaped text must stand in both stringwidth and show, or the box would be measured
    // for other words than those drawn.
    page->colour_path = "A (B) \\ C\nD";
    const std::vector<std::string> texts = mark_page();
    ASSERT_EQ(1u, texts.size());
    EXPECT_NE(std::string::npos,
              texts[0].find("/tempBXWD ( Proof: A \\(B\\) \\\\ C\\012D ) stringwidth"));
    EXPECT_NE(std::string::npos,
              texts[0].find("1 3 moveto ( Proof: A \\(B\\) \\\\ C\\012D ) show "));
}

TEST_F(ProofMarkTest, NothingWithoutApprovedColoursOrOnAReset) {
    for (const bool result : {true, false}) {
        EXPECT_TRUE(mark_page(true, result).empty());
        page->approved = false;
        EXPECT_TRUE(mark_page(false, result).empty());
        // Approval is put back so that the reset in the next pass is tried on a page that would
        // otherwise get its label.
        page->approved = true;
    }
}

TEST_F(ProofMarkTest, OnlyTheBlackPlateOfARecombinedJobGetsTheText) {
    page->recombine = true;
    for (const char* plate : {"Cyan", "Magenta", "Yellow", "Black", "\f", "Spot"})
        setup->Push(plate);
    std::vector<bool> framed;
    // Black was pushed fourth and the fourth call is the one that gets the text, so the plates are
    // taken in the order they were pushed.
    for (int i = 0; i < 5; ++i) {
        const std::vector<std::string> texts = mark_page();
        ASSERT_EQ(1u, texts.size());
        const std::string& text = texts[0];
        framed.push_back(text.find(" show grestore ") != std::string::npos);
        if (!framed.back()) {
            // "closepath fill grestore " has 24 characters, so this says the text ends with it:
            // the box is filled, and no outline or words follow.
            EXPECT_EQ(text.size() - 24, text.find("closepath fill grestore ")) << text;
        }
    }
    EXPECT_EQ((std::vector<bool>{false, false, false, true, false}), framed);
}

TEST_F(ProofMarkTest, ACustomPageTakesTheHardwareMargins) {
    // The fractions show where the cut happens. Subtracting first would give 700.2 - 20.5 = 679.7
    // and a TM of 679, while cutting each value first gives 700 - 20 = 680. The bottom margin
    // takes hw_top too, and the right margin takes hw_left.
    page->width = 500.9;
    page->height = 700.2;
    type->hw_left = 30.7;
    type->hw_top = 20.5;
    const std::vector<std::string> texts = mark_page();
    ASSERT_EQ(1u, texts.size());
    // Each cut to whole points: TM 700 - 20, RM 500 - 30.
    EXPECT_NE(std::string::npos,
              texts[0].find("/LM 30  def /BM 20  def /TM 680  def /RM 470  def "))
        << texts[0];
    EXPECT_NE(std::string::npos, texts[0].find("/PGWD 500 def /PGHT 700 def ")) << texts[0];
}

} // namespace
