#pragma once
// CColorDlg: the "Color Wheel" dialog, in which the operator picks a screen
// colour by clicking a wheel of hues, whose saturation and lightness two
// sliders set, or one swatch of the grid of the 140 named colours
// (HslColor.h). Run modally; after OK the caller reads get_color.
//
// The wheel is drawn into an off-screen picture of the wheel area's size
// (wheel_image) whenever a slider moves: 360 one-degree slices of the
// ellipse filling the area, the slice just below 9 o'clock the hue slider's
// position + 1 and the hue growing by one a degree counter-clockwise, all
// at the sliders' saturation and lightness. A click or a hover in the wheel
// reads the colour of the picture's pixel under the cursor.
//
// A click on a colour other than the selected one shows its components in
// both value groups and makes it the selected colour; a click on the
// selected one, or outside the grid and the wheel's ellipse, does nothing.
// Hovering over the wheel or a swatch shows the colour in a tip and in the
// hover values, as long as it is not the last hovered colour already; that
// colour is one for all instances (the dialog is modal).
//
// User-interface thread only.

#include "Win/dialogs/HslColor.h"
#include "Win/layer/Dialog.h"
#include "Win/layer/Rect.h"

#include <QColor>
#include <QImage>

#include <string>

class QLabel;
class QSlider;

namespace color_dlg_id {
constexpr int lightness_slider = 1001;
constexpr int saturation_slider = 1002;
constexpr int saturation_label = 1003;
constexpr int hue_slider = 1004;
constexpr int grid_area = 1005;
constexpr int wheel_area = 1006;
constexpr int selected_swatch = 102;
// Red, green and blue of the selected colour, then of the hovered one.
constexpr int selected_red = 1136;
constexpr int hover_red = 1012;
constexpr int lightness_value = 1139;
constexpr int saturation_value = 1140;
constexpr int hue_value = 1141;
} // namespace color_dlg_id

class CColorDlg : public ui::Dialog {
public:
    static constexpr int grid_columns = 20;
    static constexpr int grid_rows = 7;
    // What the last hit test over a tool left the tip showing.
    struct Tip {
        std::wstring text;
        QColor text_colour;
        QColor background;
        ui::Rect area;
    };

    CColorDlg(COLORREF colour, QWidget* parent);
    ~CColorDlg() override;

    COLORREF get_color() const { return selected_; }
    static COLORREF last_hovered() { return last_hovered_; }

    // In client pixels, placed when the dialog opens.
    const ui::Rect& wheel_rect() const { return wheel_; }
    const ui::Rect& grid_rect() const { return grid_; }
    const ui::Rect& swatch_rect() const { return swatch_; }
    // The wheel as last drawn, the wheel area's size.
    const QImage& wheel_image() const { return wheel_image_; }

    void draw_wheel();
    void show_hover_values(COLORREF colour);
    void select_color(COLORREF colour);
    void show_slider_values();

    // What a press of the left button at a client point does.
    void left_button_down(ui::Point at);
    // The tool under a client point: grid_area + the cell index over a
    // swatch, wheel_area over the wheel's ellipse, -1 elsewhere; updates
    // the tip, the hover values and the last hovered colour as it goes.
    int tool_hit_test(ui::Point at);
    const Tip& tip() const { return tip_; }

protected:
    void on_init_dialog() override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void lay_out();
    void draw_named_grid(QPainter& painter) const;
    void draw_selected_swatch(QPainter& painter) const;
    int slider(int id);
    void show_components(int first_id, COLORREF colour);
    bool in_wheel(ui::Point at) const;
    COLORREF wheel_pixel(ui::Point at) const;
    // The cell under a point of the grid, -1 outside it.
    int grid_cell(ui::Point at) const;
    void show_tip(int tool, const QPoint& global);

    static COLORREF last_hovered_;

    COLORREF selected_;
    ui::Rect wheel_;
    ui::Rect grid_;
    ui::Rect swatch_;
    QImage wheel_image_;
    Tip tip_;
    int shown_tool_ = -1;
    QLabel* tip_window_ = nullptr;
};
