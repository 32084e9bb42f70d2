#pragma once
// CRGBColorSpaceDlg: the "Color Space" dialog, in which the operator picks
// a display colour in two linked models at once: RGB, on a picture of the
// RGB cube with a draggable marker on each axis, and HSB, on a hue and
// saturation wheel with a draggable marker and a brightness strip beside it.
// Six number boxes with spin buttons show and take the same values; the
// "Old Color" swatch shows the colour it was opened with, "New Color" the
// current one. Run modally; after OK the caller reads red, green and blue.
//
// Everything is drawn into the dialog's own picture of its client area
// (surface): the pictures copied, the markers and the cube's overlay drawn
// over them by XOR in white, so that drawing a figure again removes it. A
// change of either model converts it into the other, moves both sets of
// markers and rewrites the boxes; the boxes' echoes of that find their
// values current and do nothing.
//
// Drag modes: none, from a press on the wheel (hue and saturation) or the
// strip (brightness), or near an axis marker (red, green, blue) to the
// button's release. User-interface thread only.

#include "Win/dialogs/ColorSpaceGeometry.h"
#include "Win/dialogs/ColorTriple.h"
#include "Win/layer/Dialog.h"
#include "Win/views/CDIB.h"

#include <QImage>

#include <cstdint>

namespace color_space_id {
constexpr int rgb_group = 1000;
constexpr int hsb_group = 1001;
// The boxes, each followed by its spin button: red 1002, 1003, ...
constexpr int red_edit = 1002;
constexpr int green_edit = 1004;
constexpr int blue_edit = 1006;
constexpr int old_swatch = 1008;
constexpr int new_swatch = 1009;
constexpr int hue_edit = 1010;
constexpr int saturation_edit = 1012;
constexpr int brightness_edit = 1014;
} // namespace color_space_id

class CRGBColorSpaceDlg : public ui::Dialog {
public:
    enum class Drag { none = 0, hue_saturation = 1, brightness = 2, red = 3, green = 4, blue = 5 };

    // colour: red + 256 * green + 65536 * blue.
    CRGBColorSpaceDlg(uint32_t colour, QWidget* parent);
    ~CRGBColorSpaceDlg() override;

    int red() const { return rgb_.first; }
    int green() const { return rgb_.second; }
    int blue() const { return rgb_.third; }
    const ColorTriple& rgb() const { return rgb_; }
    const ColorTriple& hsb() const { return hsb_; }
    Drag drag_mode() const { return drag_; }

    // In client pixels, once the dialog is open.
    const colour_space::CubeAxes& axes() const { return axes_; }
    const colour_space::RgbMarkers& rgb_markers() const { return rgb_markers_; }
    const colour_space::HsbMarkers& hsb_markers() const { return hsb_markers_; }
    const ui::Rect& rgb_area() const { return rgb_area_; }
    const ui::Rect& hsb_area() const { return hsb_area_; }
    const ui::Rect& strip() const { return strip_rect_; }
    ui::Point wheel_centre() const { return wheel_centre_; }
    const ui::Rect& old_swatch_rect() const { return old_swatch_; }
    const ui::Rect& new_swatch_rect() const { return new_swatch_; }
    // The client area as last drawn.
    const QImage& surface() const { return surface_; }

    // The XOR figures at their current places; a second call takes them away.
    void draw_rgb_overlay();
    void draw_hsb_markers();

    // What the mouse does, at client points.
    void left_button_down(ui::Point at);
    void mouse_move(ui::Point at);
    void left_button_up();
    // A box's text changed, by the user or by the dialog.
    void on_change_value(int edit_id);

protected:
    void on_init_dialog() override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void lay_out();
    ui::Rect client_rect(int id);
    void load_pictures();
    void place_rgb_markers();
    void place_hsb_markers();
    void build_strip_palette();
    void copy_strip();
    void draw_hsb_area();
    void draw_rgb_area();
    void draw_swatch(const ui::Rect& r, const ColorTriple& rgb);
    void paint_all();
    void set_spin_positions();
    void refresh();
    void drag_to(ui::Point at);
    void xor_pixel(int x, int y);
    void xor_frame(const ui::Rect& r, int pen_width);
    // From one point to another, the last pixel left out, as a line of a
    // path is drawn.
    void xor_line(ui::Point from, ui::Point to);

    ColorTriple rgb_;
    ColorTriple hsb_;
    const ColorTriple old_;
    Drag drag_ = Drag::none;
    bool captured_ = false;
    bool initialised_ = false;
    bool refreshing_ = false;
    bool hsb_placed_ = false;

    QImage surface_;
    QImage cube_;
    QImage wheel_;
    CDIB strip_;
    ui::Rect rgb_area_;
    ui::Rect hsb_area_;
    ui::Rect strip_rect_;
    ui::Rect old_swatch_;
    ui::Rect new_swatch_;
    ui::Point cube_at_;
    ui::Point wheel_at_;
    ui::Point wheel_centre_;
    colour_space::CubeAxes axes_;
    colour_space::RgbMarkers rgb_markers_;
    colour_space::HsbMarkers hsb_markers_;
};
