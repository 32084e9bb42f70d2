/*
 * Stacks the form's controls from top to bottom, then works out the frame's rectangle on the
 * desktop. The form size that lay_out_form returns is what place_frame expects as its form.
 */
#include "FormLayout.h"

#include <algorithm>

namespace mendrel {

namespace {
constexpr int margin = 10;
constexpr int text_inset = 5;
constexpr int button_padding = 10;
} // namespace

FormLayout lay_out_form(std::span<const FormControl> controls, int width,
                        const MeasureText& measure) {
    FormLayout layout;
    int y = margin;
    for (size_t i = 0; i < controls.size(); ++i) {
        const FormControl& control = controls[i];
        Size size = control.current;
        int x = margin;
        if (control.kind == FormControlKind::text) {
            size = measure(i, width - text_inset);
        } else if (control.kind == FormControlKind::push_button) {
            const Size text = measure(i, width - text_inset);
            // A 150 by 23 button whose text measures 60 by 15 stays 150 wide but becomes 25 high:
            // the template's height is not kept.
            size = {std::max(control.current.width, text.width + button_padding),
                    text.height + button_padding};
            // Centres the button in the form, margins included: for width 420 and a 150 wide
            // button, x is (420 - 150 + 20) / 2 = 145.
            x = (width - size.width + 2 * margin) / 2;
        }
        layout.places.push_back(ui::Rect::from_size(x, y, size.width, size.height));
        y += size.height + margin;
    }
    // Each control added a margin below itself, so y already includes the bottom one.
    layout.form = {width + 2 * margin, y};
    return layout;
}

ui::Rect place_frame(Size form, Size frame_extra, const ui::Rect& work_area, Size scroll_bars) {
    int width = form.width + frame_extra.width + 1;
    int height = form.height + frame_extra.height + 1;
    if (height > work_area.height() - margin) {
        // In a work area 768 high, a frame above 758 is cut to 758 and widened for the vertical
        // scroll bar.
        height = work_area.height() - margin;
        width += scroll_bars.width + 1;
    }
    // The horizontal bar must not push a frame already cut to the work
    // area's height out of it again.
    if (width > work_area.width() - margin) {
        width = work_area.width() - margin;
        height = std::min(height + scroll_bars.height + 1, work_area.height() - margin);
    }
    return ui::Rect::from_size(work_area.left + (work_area.width() - width) / 2,
                               work_area.top + (work_area.height() - height) / 2, width, height);
}

} // namespace mendrel
