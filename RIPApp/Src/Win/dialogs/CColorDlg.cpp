/*
 * Lets the user pick a colour from a hue wheel or a grid of named colours. The sliders redraw the
 * wheel into an image, and the mouse code reads colours back from that image, so what is picked is
 * what is shown. Moving the mouse updates the hover values and a tip, and a left click updates the
 * selected values and the swatch. The areas and the image are set up in on_init_dialog; until then
 * the null image keeps the paint, mouse and slider handlers from using them.
 */
#include "Win/dialogs/CColorDlg.h"

#include "Win/dialogs/UnfilledGroupFrame.h"
#include "Win/layer/DialogTemplate.h"
#include "Win/layer/QtRect.h"
#include "Win/views/CMyColorDialog.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolTip>

#include <array>
#include <cmath>

namespace {

using namespace color_dlg_id;

constexpr int hue_max = 360;
constexpr int level_max = 200;
// Turns a slider position into a fraction: 200 * 0.005 is 1.0, and the lightness slider's starting
// position of 100 gives 0.5.
constexpr float level_scale = 0.005f;
// The tip's text turns black over colours lighter than this.
constexpr float light_tip = 0.45f;

QColor to_qcolor(COLORREF c) {
    return colour_from_ref(c);
}

// The window's icon: a small wheel of six hues.
QIcon wheel_icon() {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 6; ++i) {
        painter.setBrush(QColor::fromHsv(60 * i, 255, 255));
        // drawPie counts in sixteenths of a degree, so sector 1 starts at 16 * 60 = 960 and spans
        // another 960, which is 60 degrees.
        painter.drawPie(QRect(1, 1, 30, 30), 16 * 60 * i, 16 * 60);
    }
    return QIcon(pixmap);
}

// The widget must really be a QLabel, as the cast does not check it.
QLabel* value_text(QWidget* label, Qt::Alignment alignment) {
    auto* l = static_cast<QLabel*>(label);
    l->setAlignment(alignment | Qt::AlignVCenter);
    return l;
}

} // namespace

// One value for all dialogs of this class; the constructor sets it again to its own starting
// colour.
COLORREF CColorDlg::last_hovered_ = 0;

CColorDlg::CColorDlg(COLORREF colour, QWidget* parent) : ui::Dialog(parent), selected_(colour) {
    last_hovered_ = colour;
    setObjectName(QStringLiteral("dialog 102"));
    setWindowTitle(QStringLiteral("Color Wheel"));
    setWindowIcon(wheel_icon());
    // Without tracking, Qt sends move events only while a button is held, and the hover values and
    // tip would not follow the mouse.
    setMouseTracking(true);
    lay_out();
    tip_window_ = new QLabel(this, Qt::ToolTip);
    tip_window_->setAutoFillBackground(true);
    tip_window_->setMargin(2);
}

CColorDlg::~CColorDlg() = default;

void CColorDlg::lay_out() {
    const ui::DialogTemplate t(*this, 306, 226);
    const struct {
        int id, label_id, value_id, left;
        const wchar_t* label;
    } sliders[] = {{lightness_slider, -1, lightness_value, 130, L"Lum."},
                   {saturation_slider, saturation_label, saturation_value, 166, L"Sat."},
                   {hue_slider, -1, hue_value, 202, L"Hue"}};
    for (const auto& s : sliders) {
        QWidget* label = value_text(t.label(s.label, s.left, 7, 29, 8), Qt::AlignHCenter);
        // A label_id of -1 marks a label that is not registered with the controls, as no code has
        // to find it by id.
        if (s.label_id > 0)
            controls().add(s.label_id, label);
        auto* bar = new QSlider(Qt::Vertical);
        bar->setTickPosition(QSlider::TicksBothSides);
        add_control(s.id, t.place(bar, s.left, 17, 29, 95));
        QObject::connect(bar, &QSlider::valueChanged, this, [this] {
            // There is no image before on_init_dialog has made one, so there is nothing to redraw
            // yet.
            if (wheel_image_.isNull())
                return;
            draw_wheel();
            repaint(ui::to_qrect(wheel_));
        });
        controls().add(s.value_id, value_text(t.label(L"0", s.left, 114, 29, 8), Qt::AlignHCenter));
    }
    // These labels are never seen. They only mark places in the template, and on_init_dialog reads
    // their geometry to find where to draw.
    for (int id : {wheel_area, grid_area, selected_swatch}) {
        QWidget* area = nullptr;
        if (id == wheel_area)
            area = t.label(L"", 7, 12, 117, 108);
        else if (id == grid_area)
            area = t.label(L"", 7, 131, 293, 69);
        else
            area = t.label(L"", 244, 16, 49, 27);
        area->hide();
        controls().add(id, area);
    }
    const wchar_t* channels[] = {L"Red", L"Green", L"Blue"};
    use_unfilled_frame(t.group(L"Color Selected", 238, 4, 62, 78));
    use_unfilled_frame(t.group(L"", 238, 84, 62, 42));
    // The three values of a group take consecutive ids in the order red, green, blue, which
    // show_components relies on.
    for (int c = 0; c < 3; ++c) {
        t.label(channels[c], 244, 47 + 10 * c, 24, 8);
        controls().add(selected_red + c,
                       value_text(t.label(L"0", 268, 47 + 10 * c, 25, 8), Qt::AlignRight));
        t.label(channels[c], 244, 92 + 10 * c, 24, 8);
        controls().add(hover_red + c,
                       value_text(t.label(L"0", 268, 92 + 10 * c, 25, 8), Qt::AlignRight));
    }
    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setDefault(true);
    add_control(ui::id_ok, t.place(ok, 190, 206, 50, 14));
    add_control(ui::id_cancel,
                t.place(new QPushButton(QStringLiteral("Cancel")), 250, 206, 50, 14));
}

void CColorDlg::on_init_dialog() {
    auto set_up = [this](int id, int max, int position, int tick) {
        auto* bar = static_cast<QSlider*>(controls().control(id));
        // Setting the range and value would otherwise emit valueChanged for each slider while the
        // others are not yet set up.
        const QSignalBlocker quiet(bar);
        bar->setRange(0, max);
        bar->setValue(position);
        bar->setTickInterval(tick);
    };
    set_up(hue_slider, hue_max, 0, 30);
    set_up(lightness_slider, level_max, 100, 20);
    set_up(saturation_slider, level_max, level_max, 20);
    show_slider_values();

    auto area = [this](int id) {
        const QRect r = controls().control(id)->geometry();
        return ui::Rect::from_size(r.x(), r.y(), r.width(), r.height());
    };
    wheel_ = area(wheel_area);
    grid_ = area(grid_area);
    // The grid is cut to a whole number of cells. If there were 10 columns, a width of 293 would
    // give cells 29 wide and a grid of 290. Without this, a point in the leftover strip would give
    // grid_cell a column past the last.
    grid_.right = grid_.left + grid_columns * (grid_.width() / grid_columns);
    grid_.bottom = grid_.top + grid_rows * (grid_.height() / grid_rows);
    swatch_ = area(selected_swatch);

    // From here on the image is not null, which tells the handlers that the areas are ready. The
    // wheel's rectangle must be set before draw_wheel, which tests pixels against it.
    wheel_image_ = QImage(wheel_.width(), wheel_.height(), QImage::Format_RGB32);
    draw_wheel();
    // The selected colour's components show from the start, as its swatch does.
    show_components(selected_red, selected_);
}

int CColorDlg::slider(int id) {
    return static_cast<QSlider*>(controls().control(id))->value();
}

void CColorDlg::show_slider_values() {
    controls().set_text(lightness_value, std::to_wstring(slider(lightness_slider)));
    controls().set_text(saturation_value, std::to_wstring(slider(saturation_slider)));
    controls().set_text(hue_value, std::to_wstring(slider(hue_slider)));
}

// Redraws the whole wheel image from the three sliders. The 360 slice colours are worked out
// first, so each pixel needs just its angle and a table lookup.
void CColorDlg::draw_wheel() {
    const int w = wheel_image_.width();
    const int h = wheel_image_.height();
    wheel_image_.fill(palette().color(QPalette::Window));
    show_slider_values();
    const int hue_position = slider(hue_slider);
    HslColor colour;
    colour.set_colorref(0);
    colour.set_hue(static_cast<float>(hue_position));
    colour.set_lightness(static_cast<float>(slider(lightness_slider)) * level_scale);
    colour.set_saturation(static_cast<float>(slider(saturation_slider)) * level_scale);

    // Slice k covers the directions from k to k + 1 degrees, measured from
    // 9 o'clock clockwise; they are coloured from k = 359 down to 0, each
    // one hue further on.
    std::array<QRgb, 360> slices = {};
    int hue = hue_position;
    for (int k = 359; k >= 0; --k) {
        // Hues run from 1 to 360 here. With the slider at 350, slice 359 gets hue 351, slice 350
        // gets 360, and slice 349 would get 361 and wraps to 1. Positions 0 and 360 give the same
        // wheel.
        if (++hue > hue_max)
            hue -= hue_max;
        colour.set_hue(static_cast<float>(hue));
        slices[static_cast<size_t>(k)] = to_qcolor(colour.colorref()).rgb();
    }
    const double cx = w / 2;
    const double cy = h / 2;
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(wheel_image_.scanLine(y));
        for (int x = 0; x < w; ++x) {
            if (!in_wheel({wheel_.left + x, wheel_.top + y}))
                continue;
            // Both differences are centre minus pixel, which puts zero degrees at the left. As y
            // grows downwards, a pixel straight above the centre gives 90, so angles grow
            // clockwise. The 0.5 measures from the pixel's middle.
            double degrees = std::atan2(cy - (y + 0.5), cx - (x + 0.5)) * 180.0 / 3.141592654;
            if (degrees < 0)
                degrees += 360.0;
            // An angle of 45.3 rounds up to 46 and gives slice 45, while exactly 45 belongs to
            // slice 44. Exactly 0 gives -1, which the next test turns into slice 359.
            int k = static_cast<int>(std::ceil(degrees)) - 1;
            if (k < 0 || k > 359)
                k = 359;
            row[x] = slices[static_cast<size_t>(k)];
        }
    }
}

// Tests the pixel's middle against the ellipse that fills the wheel's rectangle: offsets are
// divided by the half axes, so the edge lies at 1. An empty rectangle contains nothing, which also
// avoids dividing by zero.
bool CColorDlg::in_wheel(ui::Point at) const {
    const double a = wheel_.width() / 2.0;
    const double b = wheel_.height() / 2.0;
    if (a <= 0 || b <= 0)
        return false;
    const double dx = (at.x - wheel_.left + 0.5 - a) / a;
    const double dy = (at.y - wheel_.top + 0.5 - b) / b;
    return dx * dx + dy * dy <= 1.0;
}

// The point must lie inside the wheel's rectangle, or the image has no such pixel; callers test
// in_wheel first.
COLORREF CColorDlg::wheel_pixel(ui::Point at) const {
    return ref_from_colour(QColor(wheel_image_.pixel(at.x - wheel_.left, at.y - wheel_.top)));
}

// Cells are numbered row by row from the top left, so the third cell of the second row is
// grid_columns + 2. draw_named_grid indexes the named colours the same way, which keeps a click on
// the colour drawn there.
int CColorDlg::grid_cell(ui::Point at) const {
    if (!grid_.contains(at))
        return -1;
    const int cw = grid_.width() / grid_columns;
    const int ch = grid_.height() / grid_rows;
    return (at.x - grid_.left) / cw + grid_columns * ((at.y - grid_.top) / ch);
}

void CColorDlg::paintEvent(QPaintEvent* event) {
    ui::Dialog::paintEvent(event);
    if (wheel_image_.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(wheel_.left, wheel_.top, wheel_image_);
    draw_named_grid(painter);
    draw_selected_swatch(painter);
}

void CColorDlg::draw_named_grid(QPainter& painter) const {
    const int cw = grid_.width() / grid_columns;
    const int ch = grid_.height() / grid_rows;
    painter.setPen(Qt::black);
    for (int r = 0; r < grid_rows; ++r)
        for (int k = 0; k < grid_columns; ++k) {
            painter.setBrush(
                to_qcolor(named_colors[static_cast<size_t>(k + grid_columns * r)].colour));
            // The outline takes the rectangle's last column and row, as the
            // cells' own edges.
            painter.drawRect(grid_.left + k * cw, grid_.top + r * ch, cw - 1, ch - 1);
        }
}

void CColorDlg::draw_selected_swatch(QPainter& painter) const {
    painter.setPen(Qt::black);
    painter.setBrush(to_qcolor(selected_));
    painter.drawRect(swatch_.left, swatch_.top, swatch_.width() - 1, swatch_.height() - 1);
}

// first_id is the red value's id; green and blue must follow it directly.
void CColorDlg::show_components(int first_id, COLORREF colour) {
    controls().set_text(first_id, std::to_wstring(colorref_red(colour)));
    controls().set_text(first_id + 1, std::to_wstring(colorref_green(colour)));
    controls().set_text(first_id + 2, std::to_wstring(colorref_blue(colour)));
}

void CColorDlg::show_hover_values(COLORREF colour) {
    show_components(hover_red, colour);
    last_hovered_ = colour;
}

void CColorDlg::select_color(COLORREF colour) {
    show_components(selected_red, colour);
    selected_ = colour;
}

void CColorDlg::left_button_down(ui::Point at) {
    COLORREF colour = 0;
    if (const int cell = grid_cell(at); cell >= 0)
        colour = named_colors[static_cast<size_t>(cell)].colour;
    else if (in_wheel(at))
        colour = wheel_pixel(at);
    else
        return;
    // Picking the colour already selected changes nothing, so the texts and the swatch are left
    // alone.
    if (colorref_rgb(colour) == colorref_rgb(selected_))
        return;
    show_hover_values(colour);
    select_color(colour);
    repaint(ui::to_qrect(swatch_));
}

// Returns which tool the point is on, or -1 for none, and prepares the tip for it. The whole wheel
// is one tool, while each grid cell is its own. The tip's text and the hover values are rebuilt
// only when the colour differs from the last one hovered.
int CColorDlg::tool_hit_test(ui::Point at) {
    if (in_wheel(at)) {
        const COLORREF colour = wheel_pixel(at);
        if (colorref_rgb(colour) != colorref_rgb(last_hovered_)) {
            HslColor hsl;
            hsl.set_colorref(colour);
            tip_.text_colour = hsl.lightness() > light_tip ? QColor(Qt::black) : QColor(Qt::white);
            tip_.background = to_qcolor(colour);
            tip_.text = hsl.hex_text();
            tip_.area = wheel_;
            show_hover_values(colour);
        }
        return wheel_area;
    }
    const int cell = grid_cell(at);
    if (cell < 0)
        return -1;
    const QPalette tips = QToolTip::palette();
    tip_.text_colour = tips.color(QPalette::ToolTipText);
    tip_.background = tips.color(QPalette::ToolTipBase);
    HslColor hsl;
    hsl.from_named_color(cell);
    if (colorref_rgb(hsl.colorref()) != colorref_rgb(last_hovered_)) {
        tip_.text = named_color_name(cell) + L" (#" + hsl.hex_text() + L")";
        tip_.area = grid_;
        show_hover_values(hsl.colorref());
    }
    // A different number for each cell makes show_tip move the tip from cell to cell; on the wheel
    // it stays put and changes its text and colours.
    return grid_area + cell;
}

void CColorDlg::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || wheel_image_.isNull()) {
        ui::Dialog::mousePressEvent(event);
        return;
    }
    const QPoint at = event->position().toPoint();
    left_button_down({at.x(), at.y()});
}

void CColorDlg::mouseMoveEvent(QMouseEvent* event) {
    ui::Dialog::mouseMoveEvent(event);
    if (wheel_image_.isNull())
        return;
    const QPoint at = event->position().toPoint();
    show_tip(tool_hit_test({at.x(), at.y()}), event->globalPosition().toPoint());
}

void CColorDlg::leaveEvent(QEvent* event) {
    ui::Dialog::leaveEvent(event);
    show_tip(-1, {});
}

void CColorDlg::show_tip(int tool, const QPoint& global) {
    // The text can be empty over a tool: last_hovered_ starts as the initial colour, so
    // tool_hit_test writes no text until the mouse meets another colour.
    if (tool < 0 || tip_.text.empty()) {
        tip_window_->hide();
        // Forgetting the tool makes the tip take a new place at the cursor when it next appears.
        shown_tool_ = -1;
        return;
    }
    QPalette colours = tip_window_->palette();
    colours.setColor(QPalette::Window, tip_.background);
    colours.setColor(QPalette::WindowText, tip_.text_colour);
    tip_window_->setPalette(colours);
    tip_window_->setText(QString::fromStdWString(tip_.text));
    tip_window_->adjustSize();
    // A tip follows the cursor only when it comes to a tool; within one it stays.
    if (tool != shown_tool_ || !tip_window_->isVisible())
        tip_window_->move(global + QPoint(12, 18));
    tip_window_->show();
    shown_tool_ = tool;
}
