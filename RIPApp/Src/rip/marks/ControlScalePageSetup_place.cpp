// Placing the page's control scale: reading its EPS facts, refusing a file
// that is no EPS or that leaves no room for the slug, choosing its place from
// the position code, and the PostScript that draws it.

#include "rip/marks/ControlScalePageSetup.h"

#include "foundation/PostScriptString.h"
#include "foundation/SchedulerMessages.h"
#include "foundation/TextCatalogue.h"
#include "foundation/osl_exception.h"
#include "rip/marks/EpsFacts.h"
#include "rip/marks/MarkColours_private.h"
#include "rip/marks/MarkTexts_private.h"
#include "rip/marks/PagePlate.h"
#include "rip/marks/PageSink.h"
#include "rip/marks/PostScriptText.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace {

// The slug takes this much room beside the scale, and the centred scale moves
// left by half of it.
constexpr double slug_width = 144;

// The scale's rectangle, as rect operators take it: its lower left corner
// and its size.
std::string scale_rectangle(const EpsFacts& scale) {
    return ps_number(scale.llx) + ' ' + ps_number(scale.lly) + ' ' +
           ps_number(scale.urx - scale.llx) + ' ' + ps_number(scale.ury - scale.lly);
}

// Before the EPS of a plate runs, setcmykcolor paints the plate's own
// component as black and ignores the others.
std::string_view plate_component(const std::string& plate) {
    if (plate == "Cyan")
        return " pop pop pop 0 exch 0 exch 0 exch";
    if (plate == "Magenta")
        return " pop pop exch pop 0 exch 0 exch 0 exch";
    if (plate == "Yellow")
        return " pop exch pop exch pop 0 exch 0 exch 0 exch";
    return " exch pop exch pop exch pop 0 exch 0 exch 0 exch";
}

} // namespace

void ControlScalePageSetup::place_control_scale(IHvUnknown* sink, const PagePlate& plate) {
    try {
        IEpsFactsReader* reader = get_eps_facts_reader();
        if (reader == nullptr)
            return;
        const EpsFacts scale = reader->read_eps_facts(scale_path_);
        if (!scale.is_eps) {
            warn(mark_text::scale_not_eps);
            return;
        }
        if (slug_wanted_ && std::trunc(scale.urx - scale.llx) + slug_width > printable_width_) {
            warn(mark_text::scale_too_wide);
            return;
        }
        scale_right_ = scale.urx - scale.llx;
        scale_top_ = scale.ury - scale.lly;
        find_placement(scale);
        run_on_page(sink, placement_postscript(scale, plate));
    } catch (const osl_exception&) {
    } catch (const std::exception&) {
    }
}

void ControlScalePageSetup::find_placement(const EpsFacts& scale) {
    const double width = scale.urx - scale.llx;
    const double height = scale.ury - scale.lly;
    // The code's last digit is the row, the one before it the column.
    const int32_t row = position_code_ % 10;
    const int32_t column = position_code_ / 10 % 10;
    double y = 0;
    if (row == 1)
        y = bottom_margin_;
    else if (row == 2)
        y = page_height_ / 2 - height / 2 + top_margin_;
    else if (row == 3)
        y = page_height_ - height - top_margin_;
    double x = 0;
    if (column == 1)
        x = left_margin_;
    else if (column == 2)
        x = page_width_ / 2 - width / 2 - (slug_wanted_ ? slug_width / 2 : 0);
    else if (column == 3)
        x = page_width_ - width - left_margin_;
    placement_x_ = std::max(x, 0.0);
    placement_y_ = std::max(y, 0.0);
}

std::string ControlScalePageSetup::placement_postscript(const EpsFacts& scale,
                                                        const PagePlate& plate) const {
    const bool cmyk = is_cmyk_page();
    const std::string rectangle = scale_rectangle(scale);
    std::string head = "Tz_BeginEPSF\n/DeviceCMYK setcolorspace\n";
    head += ps_number(placement_x_) + ' ' + ps_number(placement_y_) + " translate\n";
    if (scale.llx != 0 || scale.lly != 0)
        head += ps_number(-scale.llx) + ' ' + ps_number(-scale.lly) + " translate\n";
    head += rectangle + " rectclip\nnewpath\n";
    head += mark_white(cmyk);
    head += rectangle + " rectfill\n";

    std::string tail;
    // A spot plate gets the white box and the scale as it is.
    const bool spot_plate = plate.separated && !is_process_plate(plate.name);
    if (!spot_plate) {
        tail = "%%EndDocument\n";
        if (frame_plate_) {
            head += mark_black(cmyk);
            head += rectangle + " rectstroke\n";
        }
        head += "%%BeginDocument: " + single_line(scale.title) + '\n';
        if (plate.separated) {
            head += "/setcmykcolor {";
            head += plate_component(plate.name);
            head += " Tzsetcmykcolor } bind def \n";
            tail += "/setcmykcolor {Tzsetcmykcolor} bind def \n";
        }
    }
    tail += "Tz_EndEPSF\n";
    return head + '(' + escape_postscript_string(interpreter_path_) + ") run\n" + tail;
}

void ControlScalePageSetup::warn(uint32_t text_id) {
    if (report_destination_)
        report_destination_->put(new AddJobWarningMessage(get_text(text_id), job_id_, 0));
}
