#pragma once
// The arithmetic of the installer's window, without widgets: the form's
// controls stacked in tab order under the model's bitmap, and the frame sized
// to the form and centred in the desktop's work area.

#include "Win/layer/Rect.h"

#include <cstddef>
#include <functional>
#include <span>
#include <vector>

namespace mendrel {

struct Size {
    int width = 0;
    int height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

enum class FormControlKind { bitmap, text, push_button };

struct FormControl {
    FormControlKind kind;
    // The control's size before the layout (a bitmap keeps it; a button
    // keeps its width when that is the larger).
    Size current;
};

struct FormLayout {
    // One per control, in the coordinates of the form.
    std::vector<ui::Rect> places;
    Size form;
};

// The visible tab-stop controls in tab order. width: the client width of the
// visible bitmap. measure answers the size of a text's or a button's text
// (by index) drawn with word breaks within a width.
using MeasureText = std::function<Size(size_t index, int max_width)>;
FormLayout lay_out_form(std::span<const FormControl> controls, int width,
                        const MeasureText& measure);

// The frame's place for a form: its size plus the frame's own (borders,
// title, the view's edge) and one pixel, cut to the work area less 10 pixels
// with room for the scroll bar that cutting brings (never beyond that
// height), centred in the work area.
ui::Rect place_frame(Size form, Size frame_extra, const ui::Rect& work_area, Size scroll_bars);

} // namespace mendrel
