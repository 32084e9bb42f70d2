/*
 * Lets the user pick a colour by dragging markers on a colour wheel, a brightness strip and an RGB
 * cube, or by typing numbers. The colour is held twice, in rgb_ and hsb_, and whichever side the
 * user changes is converted to the other. All drawing goes into surface_, and paintEvent only
 * copies that to the screen. Markers and guide lines are drawn by inverting pixels, so a second
 * drawing at the same place erases them: old markers must be erased before their positions are
 * recomputed. Edits and mouse presses have no effect until on_init_dialog has set initialised_.
 */
#include "Win/dialogs/CRGBColorSpaceDlg.h"

#include "Win/dialogs/ColorSpacePictures.h"
#include "Win/dialogs/UnfilledGroupFrame.h"
#include "Win/layer/DialogTemplate.h"
#include "Win/layer/SpinButton.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

using namespace color_space_id;
namespace cs = colour_space;

constexpr int hue_top = 359;
constexpr int level_top = 255;
// Each edit's spin button takes the id after the edit's own, so that id must stay free for it in
// color_space_id.
constexpr int spin_of(int edit_id) {
    return edit_id + 1;
}
// The order must match the values array in set_spin_positions, which pairs the two by index.
constexpr int edits[] = {red_edit, green_edit,      blue_edit,
                         hue_edit, saturation_edit, brightness_edit};

// Red is in the lowest byte: 0x0000FF80 gives red 128, green 255 and blue 0. The top byte is
// ignored.
ColorTriple from_colour(uint32_t colour) {
    return {static_cast<int>(colour & 0xFF), static_cast<int>(colour >> 8 & 0xFF),
            static_cast<int>(colour >> 16 & 0xFF)};
}

ui::Rect shrunk(const ui::Rect& r, int by) {
    return {r.left + by, r.top + by, r.right - by, r.bottom - by};
}

} // namespace

// hsb_ and old_ are initialised from rgb_, so rgb_ must be declared before both in the class. old_
// stays as the colour the dialog was opened with, for the old swatch.
CRGBColorSpaceDlg::CRGBColorSpaceDlg(uint32_t colour, QWidget* parent)
    : ui::Dialog(parent), rgb_(from_colour(colour)), hsb_(ColorTriple::rgb_to_hsb(rgb_)),
      old_(rgb_) {
    setObjectName(QStringLiteral("dialog 130"));
    setWindowTitle(QStringLiteral("Color Space"));
    lay_out();
}

CRGBColorSpaceDlg::~CRGBColorSpaceDlg() = default;

void CRGBColorSpaceDlg::lay_out() {
    const ui::DialogTemplate t(*this, 390, 212);
    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setDefault(true);
    add_control(ui::id_ok, t.place(ok, 334, 6, 50, 14));
    add_control(ui::id_cancel, t.place(new QPushButton(QStringLiteral("Cancel")), 334, 24, 50, 14));
    // The pictures lie in these boxes; the mouse reaches the dialog through them.
    const struct {
        int id;
        const wchar_t* text;
        int left, width;
    } areas[] = {{rgb_group, L"RGB", 4, 138}, {hsb_group, L"HSB", 147, 180}};
    for (const auto& a : areas) {
        QWidget* box = t.group(a.text, a.left, 2, a.width, 157);
        box->setAttribute(Qt::WA_TransparentForMouseEvents);
        use_unfilled_frame(box);
        controls().add(a.id, box);
    }
    t.label(L"Old Color", 334, 59, 49, 8);
    t.label(L"New Color", 333, 117, 49, 8);
    const struct {
        int id, left, top;
    } swatches[] = {{old_swatch, 334, 69}, {new_swatch, 333, 127}};
    for (const auto& w : swatches) {
        QWidget* box = t.place(new QGroupBox, w.left, w.top, 49, 31);
        // The box stays hidden: it only reserves a place, which on_init_dialog reads as a
        // rectangle and draw_swatch paints.
        box->hide();
        controls().add(w.id, box);
    }
    static_cast<QLabel*>(t.label(L"Move block icons to adjust ColorSpace color", 150, 146, 174, 8))
        ->setAlignment(Qt::AlignCenter);

    const struct {
        int id;
        const wchar_t* label;
        int left;
        int label_width;
        int high;
    } boxes[] = {{red_edit, L"Red", 10, 40, level_top},
                 {green_edit, L"Green", 54, 40, level_top},
                 {blue_edit, L"Blue", 98, 40, level_top},
                 {hue_edit, L"Hue", 155, 52, 360},
                 {saturation_edit, L"Saturation", 213, 52, level_top},
                 {brightness_edit, L"Brightness", 271, 52, level_top}};
    use_unfilled_frame(t.group(L"RGB Values", 4, 162, 138, 44));
    use_unfilled_frame(t.group(L"HSB Values", 147, 162, 180, 44));
    // The pattern lets through digits of any length and an empty text, so the upper limits are
    // kept by the clamp in on_change_value.
    const QRegularExpressionValidator* digits =
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    for (const auto& b : boxes) {
        t.label(b.label, b.left, 172, b.label_width, 8);
        auto* edit = new QLineEdit;
        edit->setValidator(digits);
        edit->setAlignment(Qt::AlignRight);
        add_control(b.id, t.place(edit, b.left, 182, 30, 12));
        auto* spin = new ui::SpinButton;
        spin->set_buddy(edit);
        spin->set_range(0, b.high);
        controls().add(spin_of(b.id), t.place(spin, b.left + 30, 182, 10, 12));
        // The id is captured by value because b is gone when the signal arrives. Text set before
        // initialised_ is true also lands in on_change_value, which ignores it.
        QObject::connect(edit, &QLineEdit::textChanged, this,
                         [this, id = b.id] { on_change_value(id); });
    }
}

ui::Rect CRGBColorSpaceDlg::client_rect(int id) {
    const QRect r = controls().control(id)->geometry();
    return ui::Rect::from_size(r.x(), r.y(), r.width(), r.height());
}

void CRGBColorSpaceDlg::load_pictures() {
    const QColor face = palette().color(QPalette::Window);
    wheel_ = cs::on_face(cs::make_wheel_picture(), face);
    cube_ = cs::on_face(cs::make_cube_picture(), face);
}

// Works out the geometry once the controls are laid out, and the order matters. The pictures come
// first because the strip's place and height follow from the wheel's size; the HSB markers and the
// strip's palette need strip_rect_, and the RGB markers need axes_.
void CRGBColorSpaceDlg::on_init_dialog() {
    // Together the steps inset the RGB box by 2 on the left, 15 at the top and 5 on the other
    // sides, and the HSB box by 15, 25 and 5. The results position the pictures and also decide
    // which mouse presses count.
    rgb_area_ = shrunk(client_rect(rgb_group), 5);
    rgb_area_.top += 10;
    rgb_area_.left -= 3;
    hsb_area_ = shrunk(client_rect(hsb_group), 5);
    hsb_area_.top += 20;
    hsb_area_.left += 10;
    old_swatch_ = client_rect(old_swatch);
    new_swatch_ = client_rect(new_swatch);
    load_pictures();

    wheel_at_ = {hsb_area_.left, hsb_area_.top};
    wheel_centre_ = {wheel_at_.x + cs::wheel_radius, wheel_at_.y + cs::wheel_radius};
    strip_rect_ = ui::Rect::from_size(wheel_at_.x + wheel_.width() + cs::strip_gap, wheel_at_.y,
                                      cs::strip_width, wheel_.height());
    strip_.Create(strip_rect_.width(), strip_rect_.height(), 8);
    // Each row holds its own number as palette index, so the strip is recoloured by changing the
    // palette alone. Rows past 255 repeat index 255, as a pixel has only 8 bits.
    for (int y = 0; y < strip_.height(); ++y)
        std::fill_n(strip_.GetRow(y), strip_.width(), static_cast<uint8_t>(std::min(y, 255)));
    place_hsb_markers();
    build_strip_palette();

    cube_at_ = {rgb_area_.left, rgb_area_.top};
    axes_ = cs::CubeAxes::at(cube_at_);
    place_rgb_markers();

    set_spin_positions();
    initialised_ = true;
    paint_all();
}

void CRGBColorSpaceDlg::place_rgb_markers() {
    rgb_markers_ = cs::place_rgb_markers(axes_, rgb_);
}

void CRGBColorSpaceDlg::place_hsb_markers() {
    hsb_markers_ = cs::place_hsb_markers(wheel_centre_, strip_rect_, hsb_);
    hsb_placed_ = true;
}

// Changes only the colour table; the surface shows the new colours after the next copy_strip.
void CRGBColorSpaceDlg::build_strip_palette() {
    const auto palette = cs::strip_palette(strip_rect_.height(), hsb_);
    strip_.SetPalette(palette.data());
}

void CRGBColorSpaceDlg::set_spin_positions() {
    const int values[] = {rgb_.first, rgb_.second, rgb_.third, hsb_.first, hsb_.second, hsb_.third};
    for (size_t i = 0; i < std::size(edits); ++i)
        static_cast<ui::SpinButton*>(controls().control(spin_of(edits[i])))
            ->set_position(values[i]);
}

// Drawing: everything goes into the surface, which the paint shows.

void CRGBColorSpaceDlg::xor_pixel(int x, int y) {
    if (x < 0 || y < 0 || x >= surface_.width() || y >= surface_.height())
        return;
    auto* row = reinterpret_cast<QRgb*>(surface_.scanLine(y));
    row[x] ^= 0x00FFFFFF;
}

// Draws pen_width nested rings inwards from r. A ring one pixel high or wide skips its opposite
// side, which would be the same pixels again and cancel them. With a pen of 2, a 3 by 3 rectangle
// gives 8 pixels and then the single one in the middle.
void CRGBColorSpaceDlg::xor_frame(const ui::Rect& r, int pen_width) {
    // Each ring of the frame, every pixel of a ring once.
    for (int i = 0; i < pen_width; ++i) {
        const ui::Rect ring = shrunk(r, i);
        if (ring.is_empty())
            return;
        for (int x = ring.left; x < ring.right; ++x) {
            xor_pixel(x, ring.top);
            if (ring.bottom - 1 != ring.top)
                xor_pixel(x, ring.bottom - 1);
        }
        for (int y = ring.top + 1; y < ring.bottom - 1; ++y) {
            xor_pixel(ring.left, y);
            if (ring.right - 1 != ring.left)
                xor_pixel(ring.right - 1, y);
        }
    }
}

// Bresenham's line without its end point, so in a chain such as red, red_green, green the joint is
// not inverted twice. From (0,0) to (3,1) it inverts (0,0), (1,0) and (2,1); with equal points it
// draws nothing.
void CRGBColorSpaceDlg::xor_line(ui::Point from, ui::Point to) {
    const int dx = std::abs(to.x - from.x);
    const int dy = -std::abs(to.y - from.y);
    const int sx = from.x < to.x ? 1 : -1;
    const int sy = from.y < to.y ? 1 : -1;
    int error = dx + dy;
    ui::Point p = from;
    while (p != to) {
        xor_pixel(p.x, p.y);
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            p.x += sx;
        }
        if (twice <= dx) {
            error += dx;
            p.y += sy;
        }
    }
}

void CRGBColorSpaceDlg::draw_swatch(const ui::Rect& r, const ColorTriple& rgb) {
    if (r.width() < 4 || r.height() < 4)
        return;
    QPainter painter(&surface_);
    painter.fillRect(r.left, r.top, r.width(), r.height(),
                     QColor(rgb.first, rgb.second, rgb.third));
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    // An outline drawn with a one-pixel pen covers one pixel more than the given width and height,
    // hence the minus one.
    painter.drawRect(r.left, r.top, r.width() - 1, r.height() - 1);
    painter.setPen(QColor(0xC0, 0xC0, 0xC0));
    painter.drawLine(r.left + 1, r.top + 1, r.right - 2, r.top + 1);
    painter.drawLine(r.left + 1, r.top + 1, r.left + 1, r.bottom - 2);
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.drawLine(r.left + 2, r.bottom - 2, r.right - 2, r.bottom - 2);
    painter.drawLine(r.right - 2, r.top + 2, r.right - 2, r.bottom - 2);
    update(r.left, r.top, r.width(), r.height());
}

// Draws the markers or, called again before they are placed anew, erases them. Nothing happens
// before the first placement.
void CRGBColorSpaceDlg::draw_hsb_markers() {
    if (!hsb_placed_)
        return;
    xor_frame(hsb_markers_.hue, 1);
    xor_frame(hsb_markers_.brightness, 2);
    update();
}

// Toggles the squares and guide lines, so it too erases when repeated with unchanged markers. The
// swatch is painted solid and may be repeated freely; it takes the colour from rgb_ at the time of
// the call.
void CRGBColorSpaceDlg::draw_rgb_overlay() {
    const cs::RgbMarkers& m = rgb_markers_;
    std::vector<ui::Point> drawn;
    for (const ui::Point p : {m.red, m.green, m.blue}) {
        // A second square on the same point would take the first away.
        if (std::find(drawn.begin(), drawn.end(), p) != drawn.end())
            continue;
        xor_frame(cs::marker_square(p), 1);
        drawn.push_back(p);
    }
    const ui::Point o = axes_.origin;
    const bool red_up = m.red.y != o.y;
    const bool green_out = m.green.x != o.x;
    const bool blue_out = m.blue.x != o.x;
    // A pair is joined only if both its markers have left the origin, and the lines to the far
    // corner need all three. With only red moved out no line appears; with red and green, two
    // lines meet at red_green.
    if (red_up && green_out) {
        xor_line(m.red, m.red_green);
        xor_line(m.red_green, m.green);
    }
    if (red_up && blue_out) {
        xor_line(m.red, m.red_blue);
        xor_line(m.red_blue, m.blue);
    }
    if (green_out && blue_out) {
        xor_line(m.green, m.green_blue);
        xor_line(m.green_blue, m.blue);
    }
    if (red_up && green_out && blue_out) {
        xor_line(m.far, m.red_green);
        xor_line(m.far, m.red_blue);
        xor_line(m.far, m.green_blue);
    }
    draw_swatch(new_swatch_, rgb_);
    update();
}

void CRGBColorSpaceDlg::copy_strip() {
    QPainter painter(&surface_);
    strip_.Draw(painter, strip_rect_.left, strip_rect_.top, strip_rect_.width(),
                strip_rect_.height(), 0, 0);
    update(strip_rect_.left, strip_rect_.top, strip_rect_.width(), strip_rect_.height());
}

void CRGBColorSpaceDlg::draw_hsb_area() {
    {
        // The block ends this painter before copy_strip opens its own on the same surface, since a
        // paint device takes one painter at a time.
        QPainter painter(&surface_);
        painter.drawImage(wheel_at_.x, wheel_at_.y, wheel_);
    }
    copy_strip();
    draw_hsb_markers();
}

void CRGBColorSpaceDlg::draw_rgb_area() {
    {
        QPainter painter(&surface_);
        painter.drawImage(cube_at_.x, cube_at_.y, cube_);
    }
    draw_rgb_overlay();
}

// Starts from a fresh surface with no markers on it, so nothing needs erasing and each overlay is
// drawn just once.
void CRGBColorSpaceDlg::paint_all() {
    surface_ = QImage(size(), QImage::Format_RGB32);
    surface_.fill(palette().color(QPalette::Window));
    draw_swatch(old_swatch_, old_);
    draw_hsb_area();
    draw_rgb_area();
}

void CRGBColorSpaceDlg::paintEvent(QPaintEvent*) {
    if (surface_.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(0, 0, surface_);
}

void CRGBColorSpaceDlg::changeEvent(QEvent* event) {
    ui::Dialog::changeEvent(event);
    // The pictures' background follows the system's colours.
    if (event->type() == QEvent::PaletteChange && initialised_) {
        load_pictures();
        paint_all();
    }
}

// The mouse.

void CRGBColorSpaceDlg::left_button_down(ui::Point at) {
    drag_ = Drag::none;
    if (hsb_area_.contains(at)) {
        if (cs::inside_wheel(wheel_centre_, at))
            drag_ = Drag::hue_saturation;
        else if (strip_rect_.contains(at))
            drag_ = Drag::brightness;
        if (drag_ != Drag::none) {
            captured_ = true;
            drag_to(at);
        }
    } else if (rgb_area_.contains(at)) {
        if (cs::near_marker(rgb_markers_.red, at))
            drag_ = Drag::red;
        else if (cs::near_marker(rgb_markers_.green, at))
            drag_ = Drag::green;
        else if (cs::near_marker(rgb_markers_.blue, at))
            drag_ = Drag::blue;
        captured_ = drag_ != Drag::none;
    }
}

void CRGBColorSpaceDlg::mouse_move(ui::Point at) {
    if (captured_)
        drag_to(at);
}

void CRGBColorSpaceDlg::left_button_up() {
    if (!captured_)
        return;
    captured_ = false;
    drag_ = Drag::none;
}

// Applies one mouse position to whatever was grabbed. The position is not checked against the
// areas again, so a drag goes on outside them.
void CRGBColorSpaceDlg::drag_to(ui::Point at) {
    switch (drag_) {
    case Drag::none:
        return;
    case Drag::hue_saturation:
        // Erases the markers at their old place. The wheel needs no repainting after that, but the
        // strip does, because its palette depends on the hue and saturation.
        draw_hsb_markers();
        hsb_.first = cs::hue_at(wheel_centre_, at);
        hsb_.second = cs::saturation_at(wheel_centre_, at);
        build_strip_palette();
        place_hsb_markers();
        copy_strip();
        draw_hsb_markers();
        break;
    case Drag::brightness:
        draw_hsb_markers();
        hsb_.third = cs::brightness_at(strip_rect_, at.y);
        place_hsb_markers();
        draw_hsb_markers();
        break;
    case Drag::red:
    case Drag::green:
    case Drag::blue: {
        int& channel = drag_ == Drag::red     ? rgb_.first
                       : drag_ == Drag::green ? rgb_.second
                                              : rgb_.third;
        const int value = drag_ == Drag::red     ? cs::red_at(axes_, at.y)
                          : drag_ == Drag::green ? cs::green_at(axes_, at.x)
                                                 : cs::blue_at(axes_, at.x);
        // An unchanged channel skips the whole redraw.
        if (value == channel)
            return;
        draw_rgb_overlay();
        channel = value;
        place_rgb_markers();
        draw_rgb_overlay();
        hsb_ = ColorTriple::rgb_to_hsb(rgb_);
        set_spin_positions();
        draw_hsb_markers();
        place_hsb_markers();
        build_strip_palette();
        draw_hsb_area();
        return;
    }
    }
    // Reached by the wheel and strip drags only. The conversion goes one way, so rounding in rgb_
    // cannot shift the hue, saturation or brightness just set.
    rgb_ = ColorTriple::hsb_to_rgb(hsb_);
    set_spin_positions();
    // The RGB markers still have their old positions here, so this erases them before they move.
    draw_rgb_overlay();
    place_rgb_markers();
    draw_rgb_area();
}

void CRGBColorSpaceDlg::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !initialised_) {
        ui::Dialog::mousePressEvent(event);
        return;
    }
    const QPoint at = event->position().toPoint();
    left_button_down({at.x(), at.y()});
}

void CRGBColorSpaceDlg::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    mouse_move({at.x(), at.y()});
}

void CRGBColorSpaceDlg::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        left_button_up();
    else
        ui::Dialog::mouseReleaseEvent(event);
}

// The boxes.

void CRGBColorSpaceDlg::on_change_value(int edit_id) {
    if (!initialised_)
        return;
    const int number = ui::edit_number(controls().get_text(edit_id));
    const bool rgb_box = edit_id == red_edit || edit_id == green_edit || edit_id == blue_edit;
    int* value = nullptr;
    switch (edit_id) {
    case red_edit:
        value = &rgb_.first;
        break;
    case green_edit:
        value = &rgb_.second;
        break;
    case blue_edit:
        value = &rgb_.third;
        break;
    case hue_edit:
        value = &hsb_.first;
        break;
    case saturation_edit:
        value = &hsb_.second;
        break;
    case brightness_edit:
        value = &hsb_.third;
        break;
    default:
        return;
    }
    // Ends the round trip: when set_spin_positions changes an edit's text, the number already
    // equals the stored value. The test comes before the clamp, so 300 typed for red while it is
    // 255 still goes on to refresh, which sets the spin to 255.
    if (number == *value)
        return;
    *value = std::clamp(number, 0, edit_id == hue_edit ? hue_top : level_top);
    if (rgb_box)
        hsb_ = ColorTriple::rgb_to_hsb(rgb_);
    else
        rgb_ = ColorTriple::hsb_to_rgb(hsb_);
    refresh();
}

// Redraws everything after a typed value; rgb_ and hsb_ must already agree. Both overlays are
// erased first, while the markers still hold the old positions, because repainting the pictures
// would not restore marker pixels outside them. The palette is rebuilt before draw_hsb_area copies
// the strip. The flag keeps text changes made by the spins from starting a second redraw inside
// this one.
void CRGBColorSpaceDlg::refresh() {
    if (refreshing_)
        return;
    refreshing_ = true;
    draw_hsb_markers();
    draw_rgb_overlay();
    place_rgb_markers();
    place_hsb_markers();
    build_strip_palette();
    draw_rgb_area();
    draw_hsb_area();
    set_spin_positions();
    refreshing_ = false;
}
