// The job slug: a 144 by 36 point box beside the page's control scale, or
// centred at the bottom of the printable area when the page has none, with
// up to six short lines about the job in two columns.

#include "rip/marks/ControlScalePageSetup.h"

#include "core/CoreLog.h"
#include "core/contract/IHvPSPageDevice.h"
#include "foundation/PostScriptString.h"
#include "foundation/StringConversion.h"
#include "foundation/TextCatalogue.h"
#include "foundation/osl_exception.h"
#include "jobs/PrinterTypeAccess.h"
#include "rip/marks/MarkColours_private.h"
#include "rip/marks/MarkTexts_private.h"
#include "rip/marks/PageDeviceText_private.h"
#include "rip/marks/PageSink.h"
#include "rip/marks/PostScriptText.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string_view>
#include <vector>

namespace {

constexpr double box_width = 144;
constexpr double box_height = 36;
constexpr double media_weight_tolerance = 5;

// Text lines at y 28, 22, 16, 10 and 4 of the left half, then of the right:
// ten lines of 61 points (58 for a continued line, which is indented). Each
// item takes as many lines as it needs, broken after the last blank or slash
// that fits, so that no word is cut and nothing of an item is lost; a word
// longer than a line breaks where the line ends. When the items need more
// than the ten lines at 5 points, the type gets smaller, down to 3 points.
constexpr std::string_view slug_procedures =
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

// The display text of the media type of the page's printer type whose class
// is the page's media class and whose weight is within 5 of the page's;
// empty when there is none.
std::string media_text(IHvPSPageDevice& page_device) {
    const std::wstring media_class = widen(page_device_text(page_device.GetMediaClass()));
    IPrinterTypeAccess* type =
        find_loaded_printer_type(widen(page_device_text(page_device.GetDeviceName())));
    if (type == nullptr || media_class.empty())
        return {};
    std::vector<std::wstring> media_types;
    type->get_media_types(media_types);
    const double weight = page_device.GetMediaWeight();
    for (const std::wstring& media_type : media_types) {
        if (type->get_media_class(media_type) == media_class &&
            std::fabs(type->get_media_weight(media_type) - weight) <= media_weight_tolerance)
            return narrow(type->get_media_type_text(media_type));
    }
    return {};
}

} // namespace

void ControlScalePageSetup::print_job_slug(IHvUnknown* sink, IHvPSPageDevice& page_device,
                                           bool separated) {
    try {
        run_on_page(sink, job_slug_postscript(page_device, separated));
    } catch (const osl_exception&) {
        log_error_line(L"Job Slug Failed");
    } catch (const std::exception&) {
        log_error_line(L"Job Slug Failed");
    }
}

std::string ControlScalePageSetup::job_slug_postscript(IHvPSPageDevice& page_device,
                                                       bool separated) {
    double box_x = scale_right_;
    if (scale_right_ == 0) {
        placement_x_ = page_width_ / 2 - box_width / 2;
        placement_y_ = bottom_margin_;
    }
    placement_x_ = std::max(placement_x_, 0.0);
    placement_y_ = std::max(placement_y_, 0.0);

    const bool cmyk = is_cmyk_page();
    const std::string box =
        ps_number(box_x) + " 0 " + ps_number(box_width) + ' ' + ps_number(box_height);
    std::string text = "Tz_BeginEPSF\n/DeviceCMYK setcolorspace\n";
    text += ps_number(placement_x_) + ' ' + ps_number(placement_y_) + " translate\n";
    text += select_latin1_font("Helvetica", 5);
    text += box + " rectclip\nnewpath\n";
    text += mark_white(cmyk);
    text += box + " rectfill\n";
    if (frame_plate_) {
        text += mark_black(cmyk);
        text += box + " rectstroke\n";
        const std::string divider_x = ps_number(box_x + box_width / 2);
        text += "0.5 setlinewidth newpath\n" + divider_x + " 0 moveto\n";
        text += divider_x + ' ' + ps_number(box_height) + " lineto\nstroke\n";
        text += "/JSlgTextX " + ps_number(box_x + 3) + " def\n";
        text += slug_procedures;
        text += job_slug_lines(page_device, separated);
    }
    text += "Tz_EndEPSF\n";
    return text;
}

// One line per bit of the job-slug setup that is set, in this order.
std::string ControlScalePageSetup::job_slug_lines(IHvPSPageDevice& page_device, bool separated) {
    enum class Value { document, job_name, media, page, colour, job_id };
    struct Line {
        int32_t bit;
        uint32_t label;
        Value value;
    };
    static constexpr Line lines[] = {
        {0x01, mark_text::slug_document, Value::document},
        {0x02, mark_text::slug_job_name, Value::job_name},
        {0x04, mark_text::slug_media, Value::media},
        {0x10, mark_text::slug_page, Value::page},
        {0x08, mark_text::slug_colour, Value::colour},
        {0x80, mark_text::slug_job_id, Value::job_id},
    };

    const int32_t setup = page_device.GetJobSlugContents();
    std::string text = "/JSlgItems [\n";
    for (const Line& line : lines) {
        if ((setup & line.bit) == 0)
            continue;
        std::string value;
        switch (line.value) {
        case Value::document:
            value = slug_document_text_;
            break;
        case Value::job_name:
            value = slug_job_text_;
            break;
        case Value::media:
            value = media_text(page_device);
            break;
        case Value::page:
            value = std::to_string(page_number_++);
            break;
        case Value::colour:
            // A composite grey page is described by its grey adjustment.
            value = separated || colour_model_ != "DeviceGray"
                        ? page_device_text(page_device.GetColorPath())
                        : page_device_text(page_device.GetColorTargetAdjustment());
            if (value.empty())
                value = get_text_a(mark_text::slug_no_colour);
            break;
        case Value::job_id:
            value = std::to_string(job_id_);
            break;
        }
        text += '(' + escape_postscript_string(get_text_a(line.label) + value) + ")\n";
    }
    return text + "] def\nJSlgPrintItems\n";
}
