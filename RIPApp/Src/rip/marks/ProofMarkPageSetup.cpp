/*
 * Prints a small colour-path label on a page by building a PostScript fragment and handing it to
 * the page's sink. AddPageMarks decides whether the page gets a label and, through
 * take_page_plate, which kind its plate calls for. draw_label then gathers page size, margins,
 * position, rotation and colour model into a LabelLayout. From that alone label_postscript writes
 * the text, with the box's origin from label_translations and its turn from rotation_text.
 */
#include "rip/marks/ProofMarkPageSetup.h"

#include "core/contract/IHvPSPageDevice.h"
#include "foundation/HvObject.h"
#include "foundation/PostScriptString.h"
#include "foundation/TextCatalogue.h"
#include "rip/marks/MarkTexts_private.h"
#include "rip/marks/PageDeviceText_private.h"
#include "rip/marks/PagePlate.h"
#include "rip/marks/PageSink.h"
#include "rip/marks/PostScriptText.h"
#include "rip/marks/PrintableArea.h"

#include <string>
#include <string_view>

namespace {

// Also sets the box height: label_postscript adds 4 points, so 5 gives a box 9 points high.
constexpr int32_t label_font_size = 5;
// Row 7 of label_translations, the middle of the bottom edge.
constexpr int32_t default_position = 7;

// What the label's PostScript is made of, in whole points.
struct LabelLayout {
    int32_t page_width;
    int32_t page_height;
    int32_t left_margin;
    int32_t top_margin;
    // Row of label_translations, 0 to 8; it is used as an index unchecked, so whoever fills the
    // layout must hold it to that range.
    int32_t position;
    int32_t rotation;
    bool frame_plate;
    bool cmyk;
    std::string label;
};

// The label box's origin for each position (top left .. bottom right, row by
// row) and each rotation (0, 90, 180, 270): the box stays inside the margins
// once turned. The bottom and right margins are taken to be the top and left
// ones. An empty text: the centre of a turned page leaves the box at the
// page's origin.
constexpr std::string_view label_translations[9][4] = {
    {"LM TM BXHT sub translate ", "LM BXHT add TM BXWD sub translate ", "LM BXWD add TM translate ",
     "LM TM translate "},
    {"PGWD 2.0 div  BXWD 2.0 div sub TM BXHT sub translate ",
     "PGWD 2.0 div  TM BXWD sub translate ", "PGWD 2.0 div  BXWD 2.0 div sub TM translate ",
     "PGWD 2.0 div  TM translate "},
    {"RM BXWD sub TM BXHT sub translate ", "RM TM BXWD sub translate ", "RM TM translate ",
     "RM BXHT sub TM translate "},
    {"LM PGHT 2.0 div translate ", "LM BXHT add PGHT 2.0 div BXWD 2.0 div sub translate ",
     "LM BXWD add PGHT 2.0 div translate ", "LM PGHT 2.0 div translate "},
    {"PGWD 2.0 div  BXWD 2.0 div sub PGHT 2.0 div translate ", "", "", ""},
    {"RM BXWD sub PGHT 2.0 div translate ", "RM PGHT 2.0 div BXWD 2.0 div sub translate ",
     "RM PGHT 2.0 div translate ", "RM BXHT sub PGHT 2.0 div translate "},
    {"LM BM translate ", "LM BXHT add BM translate ", "LM BXWD add BM BXHT add translate ",
     "LM BM BXWD add translate "},
    {"PGWD 2.0 div  BXWD 2.0 div sub BM translate ", "PGWD 2.0 div  BM translate ",
     "PGWD 2.0 div  BXWD 2.0 div sub BM BXHT add translate ",
     "PGWD 2.0 div  BM BXWD add translate "},
    {"RM BXWD sub BM translate ", "RM BM translate ", "RM BM BXHT add translate ",
     "RM BXHT sub BM BXWD add translate "},
};

// The column of the translation table; another angle counts as upright.
int32_t rotation_column(int32_t rotation) {
    switch (rotation) {
    case 90:
        return 1;
    case 180:
        return 2;
    case 270:
        return 3;
    default:
        return 0;
    }
}

// The turn that goes with rotation_column: both must treat the same angles alike, or the box is
// turned about an origin meant for another angle. PostScript turns counterclockwise, so 270 is
// written as minus 90.
std::string_view rotation_text(int32_t rotation) {
    switch (rotation) {
    case 90:
        return "90 rotate ";
    case 180:
        return "180 rotate ";
    case 270:
        return "90 neg rotate ";
    default:
        return "";
    }
}

// Points cut to a whole number; values no page has are held to the range of
// an int so that the cut stays defined.
int32_t whole_points(double points) {
    // Written as a negated range test so that NaN, which fails both comparisons, gives 0 too. A
    // width of 595.28 becomes 595.
    if (!(points > -1e9 && points < 1e9))
        return 0;
    return static_cast<int32_t>(points);
}

// A whole number followed by a blank.
std::string number(int32_t value) {
    return std::to_string(value) + ' ';
}

// The fragment defines the page's edges as names, measures the label, moves the origin to the
// box's corner, turns and paints. On a 612 by 792 page with both margins 18, LM and BM are 18, TM
// is 774 and RM 594; at position 7, upright, a box 100 wide starts at 306 - 50 = 256 across and 18
// up.
std::string label_postscript(const LabelLayout& layout) {
    // Parentheses or backslashes in the label could otherwise end or alter the PostScript string
    // it is put into.
    const std::string label = escape_postscript_string(layout.label);
    std::string text = " gsave initgraphics ";
    text += "/inch 72 def ";
    text += "/LM " + number(layout.left_margin) + " def ";
    text += "/BM " + number(layout.top_margin) + " def ";
    text += "/TM " + number(layout.page_height - layout.top_margin) + " def ";
    text += "/RM " + number(layout.page_width - layout.left_margin) + " def ";
    // The font has to be current before stringwidth, which measures in it.
    text += select_latin1_font("Helvetica", label_font_size);
    text += "0 0 moveto ";
    text += "/tempBXWD ( " + label + " ) stringwidth pop def ";
    text += "/BXWD tempBXWD 2 add def ";
    text += "/BXHT " + number(label_font_size + 4) + "def ";
    text += "/PGWD " + number(layout.page_width) + "def ";
    text += "/PGHT " + number(layout.page_height) + "def ";
    // The translate must come before the rotate: the table's origins are given along the unturned
    // page's axes.
    text += label_translations[layout.position][rotation_column(layout.rotation)];
    text += rotation_text(layout.rotation);
    text += layout.cmyk ? "0 0 0 0 setcmykcolor " : "1 setgray ";
    text += "newpath 0 0 moveto BXWD 0 rlineto 0 BXHT rlineto BXWD neg 0 rlineto closepath ";
    if (layout.frame_plate) {
        // fill uses up the path, so it runs inside gsave and grestore to leave the outline for
        // stroke.
        text += "gsave fill grestore ";
        text += layout.cmyk ? "0 0 0 1 setcmykcolor " : "0 setgray ";
        text += "0.5 setlinewidth stroke 1 3 moveto ( " + label + " ) show ";
    } else {
        text += "fill ";
    }
    text += "grestore ";
    return text;
}

} // namespace

// The cast to the page setup base comes before the pointer turns into void*, since the queue base
// lies at another address in the object. Names not matched here go on to the queue.
void* ProofMarkPageSetup::find_interface(const char* const& name) {
    if (is_unknown_interface(name) || names_interface(name, IHvPSPageSetup::interface_name))
        return static_cast<IHvPSPageSetup*>(this);
    return queue_interface(name);
}

bool ProofMarkPageSetup::AddPageMarks(IHvPSPageDevice* page_device, IHvPSPrinterTypeInfo* type_info,
                                      int32_t, bool reset, bool result, IHvUnknown* sink) {
    if (reset || page_device == nullptr || !page_device->GetApprovedColorSettings())
        return result;
    const PagePlate plate = take_page_plate(*this, *page_device);
    draw_label(*page_device, type_info, sink, plate.frame_plate);
    return result;
}

void ProofMarkPageSetup::draw_label(IHvPSPageDevice& page_device, IHvPSPrinterTypeInfo* type_info,
                                    IHvUnknown* sink, bool frame_plate) {
    const double width = page_device.GetPageWidth();
    const double height = page_device.GetPageHeight();
    PrintableArea area;
    if (type_info != nullptr)
        area = find_printable_area(*type_info, width, height, page_device.GetLeadingEdge());
    const int32_t position = page_device.GetMarkPosition();
    // A position of -1 or 9, for example, falls back to 7, which keeps the table lookup in range.
    const LabelLayout layout{
        whole_points(width),
        whole_points(height),
        whole_points(area.left_margin),
        whole_points(area.top_margin),
        position >= 0 && position <= 8 ? position : default_position,
        page_device.GetRotation(),
        frame_plate,
        page_device_text(page_device.GetProcessColorModel()) == "DeviceCMYK",
        get_text_a(mark_text::proof_label) + page_device_text(page_device.GetColorPath()),
    };
    run_on_page(sink, label_postscript(layout));
}
