/*
 * Lets the operator edit one CustomColor through a name box and a grid of value boxes, working
 * directly on the caller's object. The constructor builds the controls and on_init_dialog fills
 * them; after that update_data runs do_data_exchange in either direction, and its last step
 * derives the display colour from the L*a*b* values. The pickers go the other way: they set the
 * display colour, have the values computed from it and refill the boxes. name_text_, modified_ and
 * editing_right_ together decide which buttons are enabled. on_ok does the last exchange, settles
 * the name against the library and closes.
 */
#include "Win/dialogs/CSepsEditor.h"

#include "Win/dialogs/CColorDlg.h"
#include "Win/dialogs/CRGBColorSpaceDlg.h"
#include "Win/dialogs/JobSetNames.h"
#include "Win/layer/DialogTemplate.h"
#include "Win/layer/MessageBox.h"
#include "Win/views/CMaskedNumEdit.h"
#include "Win/views/CMyColorDialog.h"
#include "colour/ColorLibrary.h"
#include "colour/CustomColor.h"
#include "core/CRoles.h"
#include "foundation/StringConversion.h"
#include "foundation/TextCatalogue.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <functional>

namespace {

using namespace seps_editor_id;

constexpr int32_t spot_colour_right = 32;
constexpr uint32_t text_name_used_caption = 920;
constexpr uint32_t text_name_used = 921;
// The colour chooser's flags: start on the given colour, custom colours open.
constexpr int cc_rgb_init = 0x1;
constexpr int cc_full_open = 0x2;
constexpr const char* untitled = "untitled";

constexpr const wchar_t* picker_tip = L"Press this button to run the Color Picker.";
constexpr const wchar_t* compute_tip = L"Calculates blank L* a* b* fields.";
constexpr const wchar_t* save_tip = L"Press this button to save color parameters and exit.";
constexpr const wchar_t* cancel_tip =
    L"Press this button to ignore current color parameters and exit.";

constexpr int rows = CustomColor::entry_count;
constexpr int solid_row = CustomColor::solid;

// Asked once, from the constructor, so an open editor keeps the right it started with even if the
// current role changes.
bool has_spot_colour_right() {
    return has_permission(spot_colour_right, get_roles().get_current_role());
}

// The swatch: the colour filled in, a sunken edge round it.
class SwatchButton : public QPushButton {
public:
    // The colour is fetched through a function at every paint, so a plain update() is enough to
    // make the swatch follow the edited colour.
    explicit SwatchButton(std::function<uint32_t()> colour) : colour_(std::move(colour)) {}

protected:
    // Draws everything itself without the base class, so no caption or pressed look appears. Dark
    // top and left edges with light bottom and right ones give the sunken look.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRect r = rect();
        painter.fillRect(r, colour_from_ref(colour_()));
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.topLeft(), r.bottomLeft());
        painter.setPen(palette().color(QPalette::Light));
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
    }

private:
    std::function<uint32_t()> colour_;
};

} // namespace

// name_text_ and editing_right_ follow old_name_ in the class, and name_text_ is built from
// old_name_, so that order of declaration must stay. A colour named "untitled" opens with an empty
// name box, which keeps Save disabled until a name is typed.
CSepsEditor::CSepsEditor(QWidget* parent, ColorLibrary& library, CustomColor& color, bool is_new)
    : ui::Dialog(parent), library_(library), color_(color), new_(is_new), old_name_(color.name()),
      name_text_(old_name_ == untitled ? std::wstring() : widen(old_name_)),
      editing_right_(has_spot_colour_right()) {
    setObjectName(QStringLiteral("dialog 145"));
    setWindowTitle(QStringLiteral("Separation Editor"));
    lay_out();
}

CSepsEditor::~CSepsEditor() = default;

void CSepsEditor::lay_out() {
    const ui::DialogTemplate t(*this, 222, 143);
    t.label(L"Color Name:", 7, 9, 42, 8);
    auto* name = new QLineEdit;
    add_control(name_edit, t.place(name, 51, 7, 102, 12));
    // textEdited fires for typing but not for setText, so OnChangeName can rewrite the box without
    // being called again.
    QObject::connect(name, &QLineEdit::textEdited, this, [this] { OnChangeName(); });

    t.group(L"Color Definition", 7, 25, 146, 111);
    const wchar_t* heads[] = {L"L*", L"a*", L"b*"};
    for (int c = 0; c < 3; ++c)
        static_cast<QLabel*>(t.label(heads[c], 40 + 37 * c, 35, 32, 8))
            ->setAlignment(Qt::AlignCenter);
    const wchar_t* row_names[rows] = {L"100%", L"75%", L"50%", L"25%", L"Paper"};
    // Places and ids follow the same grid: the b* box of the paper row (r = 4, c = 2) sits at 114,
    // 117 and has the id 15719 + 3 * 4 + 2 = 15733.
    for (int r = 0; r < rows; ++r) {
        t.label(row_names[r], 12, 47 + 18 * r, 26, 8);
        for (int c = 0; c < 3; ++c) {
            auto* box = new CMaskedNumEdit;
            // Brings the box's focus changes to eventFilter, which is how a value is checked when
            // the operator leaves it.
            box->installEventFilter(this);
            add_control(value(r, c), t.place(box, 40 + 37 * c, 45 + 18 * r, 32, 12));
        }
    }

    add_control(swatch,
                t.place(new SwatchButton([this] { return display_colour(); }), 162, 7, 52, 25));
    const struct {
        int id;
        const wchar_t* text;
        int top;
        const wchar_t* tip;
    } buttons[] = {{color_picker, L"Color &Picker", 36, picker_tip},
                   {color_wheel, L"Color &Wheel", 53, nullptr},
                   {color_space, L"ColorSpace", 70, nullptr},
                   {compute, L"&Compute", 87, compute_tip},
                   {ui::id_ok, L"Save", 104, save_tip},
                   {ui::id_cancel, L"Cancel", 121, cancel_tip}};
    for (const auto& b : buttons) {
        auto* push = new QPushButton(QString::fromWCharArray(b.text));
        if (b.tip != nullptr)
            push->setToolTip(QString::fromWCharArray(b.tip));
        add_control(b.id, t.place(push, 162, b.top, 52, 14));
    }
    button(ui::id_ok)->setDefault(true);
}

QPushButton* CSepsEditor::button(int id) {
    return static_cast<QPushButton*>(controls().control(id));
}

// Red is the lowest byte, the layout ApplyPickedColor takes apart again: red 255, green 128, blue
// 0 give 255 + 128 * 256 = 33023.
uint32_t CSepsEditor::display_colour() const {
    return uint32_t(color_.display[0]) | uint32_t(color_.display[1]) << 8 |
           uint32_t(color_.display[2]) << 16;
}

// The boxes are filled first; the button states then depend on the colour and the name. Save needs
// no modification here, just the right and a name. Without the right, Cancel is the one button
// left enabled.
void CSepsEditor::on_init_dialog() {
    update_data(false);
    // Seven characters are enough for the longest value in range with two decimals, "-120.00".
    for (int i = 0; i < value_count; ++i)
        controls().set_text_limit(first_value + i, value_chars);
    controls().set_text_limit(name_edit, longest_name);
    controls().focus(name_edit);
    controls().enable(compute, color_.IsIncomplete());
    controls().enable(ui::id_ok, editing_right_ && !name_text_.empty());
    if (!editing_right_) {
        for (int id : {name_edit, color_picker, compute, swatch, color_wheel, color_space})
            controls().enable(id, false);
        for (int i = 0; i < value_count; ++i)
            controls().enable(first_value + i, false);
    }
}

// Serves both directions, depending on dx.saving(). Values go straight into color_ box by box,
// with no copy to fall back on.
void CSepsEditor::do_data_exchange(ui::DataExchange& dx) {
    dx.text(name_edit, name_text_);
    dx.max_chars(name_edit, name_text_, longest_name);
    for (int r = 0; r < rows; ++r) {
        CustomColor::LabEntry& entry = color_.lab[size_t(r)];
        ExchangeLabValue(dx, value(r, CustomColor::lab_l), entry[CustomColor::lab_l], 0, 100);
        ExchangeLabValue(dx, value(r, CustomColor::lab_a), entry[CustomColor::lab_a], -120, 120);
        ExchangeLabValue(dx, value(r, CustomColor::lab_b), entry[CustomColor::lab_b], -120, 120);
    }
    // Runs when showing as well as when saving, so filling the boxes also recomputes the display
    // colour. Code that sets color_.display must therefore bring the L*a*b* values into line
    // before calling update_data(false).
    color_.LabToRgb();
}

// Converts between a box and its stored hundredths: 5230 is shown as 52.3, and the unset marker as
// an empty box. The limits are in whole units, so a stored value stays within -12000 to 12000,
// which fits 16 bits and cannot be mistaken for the marker.
void CSepsEditor::ExchangeLabValue(ui::DataExchange& dx, int id, int16_t& value, int min, int max) {
    if (!dx.saving()) {
        if (value == CustomColor::unset) {
            std::wstring empty;
            dx.text(id, empty);
        } else {
            float shown = float(value * 0.01);
            dx.text(id, shown);
        }
        return;
    }
    // Fetched as text before it is read as a number, so that an empty box becomes unset instead of
    // failing as a number.
    std::wstring text;
    dx.text(id, text);
    if (text.empty()) {
        value = CustomColor::unset;
        return;
    }
    float read = 0;
    dx.text(id, read);
    dx.range(id, double(read), double(min), double(max));
    // To the nearest hundredth: 52.3 as a float is just below it, and a
    // value shown must read back as itself, or every save would lower it.
    value = int16_t(std::lround(double(read) * 100.0));
}

void CSepsEditor::on_command(int id) {
    switch (id) {
    case color_picker:
    case swatch:
        OnColorPicker();
        break;
    case color_wheel:
        OnColorWheel();
        break;
    case color_space:
        OnColorSpace();
        break;
    case compute:
        OnCompute();
        break;
    default:
        ui::Dialog::on_command(id);
    }
}

// Acts on FocusOut alone, and just for the value boxes; leaving the name box starts no exchange.
bool CSepsEditor::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        // Another window taking the focus (a message box among them) is no
        // leaving of the box.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            for (int i = 0; i < value_count; ++i)
                if (controls().control(first_value + i) == watched)
                    OnKillfocusValue(first_value + i);
    }
    return ui::Dialog::eventFilter(watched, event);
}

// Ignores modified_, which follows the colour values and not the name, so a typed name can enable
// Save by itself.
void CSepsEditor::update_save_button() {
    controls().enable(ui::id_ok, editing_right_ && !name_text_.empty());
}

void CSepsEditor::OnChangeName() {
    // The name box alone: an exchange of the value boxes would complain of a
    // value being typed, and put back what they last stored, at every key.
    auto* box = static_cast<QLineEdit*>(controls().control(name_edit));
    std::wstring text = box->text().toStdWString();
    // Leading blanks are removed while typing, so a name of blanks alone counts as empty. Trailing
    // ones stay until on_ok, since the next word may follow. With two blanks before "Red" and the
    // cursor at 3, the cursor moves to 1.
    size_t blanks = 0;
    while (blanks < text.size() && std::iswspace(wint_t(text[blanks])))
        ++blanks;
    if (blanks > 0) {
        const int cursor = box->cursorPosition();
        text.erase(0, blanks);
        box->setText(QString::fromStdWString(text));
        box->setCursorPosition(std::max(0, cursor - int(blanks)));
        // setText clears the line edit's modified flag, so it is set again for text that came from
        // the operator.
        box->setModified(true);
    }
    name_text_ = text;
    update_save_button();
}

// The guard is needed because the exchange may show a message, which moves the focus and would
// start this again for the same box. isModified() tells whether the operator typed in the box or
// merely passed through it.
void CSepsEditor::OnKillfocusValue(int id) {
    if (leaving_value_)
        return;
    leaving_value_ = true;
    auto* box = qobject_cast<QLineEdit*>(controls().control(id));
    UpdateComputeButton(box != nullptr && box->isModified());
    // The bound is the first box of the row after the solid one, so changes to the tints and the
    // paper cause no repaint.
    if (id < value(solid_row + 1, 0))
        RedrawSwatch();
    leaving_value_ = false;
}

// The exchange comes first, since IsIncomplete() must judge the values just typed. If a box is
// refused, Compute is disabled whatever the colour holds.
void CSepsEditor::UpdateComputeButton(bool modified) {
    const bool read = update_data(true);
    controls().enable(compute, read && color_.IsIncomplete() && editing_right_);
    if (modified)
        SetModified(true);
}

// Does nothing when the state stays the same; once modified_ is set, later changes to Save come
// from OnChangeName.
void CSepsEditor::SetModified(bool modified) {
    if (modified == modified_)
        return;
    modified_ = modified;
    controls().enable(ui::id_ok, editing_right_ && modified_ && !name_text_.empty());
}

void CSepsEditor::RedrawSwatch() {
    if (QWidget* s = controls().control(swatch))
        s->update();
}

// Typed values are taken in before the gaps are filled, and the result is shown afterwards. The
// default goes back to Save and the focus to the first L* box, because Compute, which had just
// been pressed, is disabled.
void CSepsEditor::OnCompute() {
    update_data(true);
    color_.FillMissingValues();
    button(compute)->setDefault(false);
    button(ui::id_ok)->setDefault(true);
    controls().enable(compute, false);
    update_data(false);
    controls().focus(value(solid_row, CustomColor::lab_l));
    RedrawSwatch();
    SetModified(true);
}

// As with the other two pickers, the chooser starts on the present display colour, and closing it
// other than by OK leaves the colour untouched.
void CSepsEditor::OnColorPicker() {
    CMyColorDialog chooser(display_colour(), cc_rgb_init | cc_full_open, this);
    if (chooser.DoModal() == ui::id_ok)
        ApplyPickedColor(chooser.GetColor());
}

void CSepsEditor::OnColorWheel() {
    CColorDlg wheel(display_colour(), this);
    // Keeps the three colour bytes and drops whatever the top byte holds.
    if (wheel.do_modal() == ui::id_ok)
        ApplyPickedColor(wheel.get_color() & 0xFFFFFF);
}

void CSepsEditor::OnColorSpace() {
    CRGBColorSpaceDlg space(display_colour(), this);
    if (space.do_modal() == ui::id_ok)
        ApplyPickedColor(uint32_t(space.red()) + 256u * uint32_t(space.green()) +
                         65536u * uint32_t(space.blue()));
}

// Splits the packed colour, so 0x102030 becomes red 0x30, green 0x20, blue 0x10. The three tints
// belonged to the previous colour and are emptied, which is why Compute is enabled; the paper row
// is not emptied here.
void CSepsEditor::ApplyPickedColor(uint32_t colour) {
    color_.display = {uint8_t(colour & 0xFF), uint8_t(colour >> 8 & 0xFF),
                      uint8_t(colour >> 16 & 0xFF)};
    for (int r : {CustomColor::tint_75, CustomColor::tint_50, CustomColor::tint_25})
        color_.lab[size_t(r)] = {CustomColor::unset, CustomColor::unset, CustomColor::unset};
    if (editing_right_)
        controls().enable(compute, true);
    // Must come after display is set and before update_data(false), whose LabToRgb would otherwise
    // replace the picked colour with that of the old values.
    color_.RgbToLab();
    // The exchange takes the display colour back from the new 100% row, so
    // the swatch shows the picked colour as the values give it.
    update_data(false);
    RedrawSwatch();
    SetModified(true);
}

// Closes only when each step succeeds. The trimmed name is shown and put into color_ before the
// library is asked, so after a name clash the dialog stays open with color_ already carrying the
// refused name.
void CSepsEditor::on_ok() {
    if (!editing_right_)
        return;
    if (!update_data(true))
        return;
    name_text_ = trimmed_name(name_text_);
    update_data(false);
    color_.set_name(narrow(name_text_));
    const std::string& name = color_.name();
    // An existing colour that keeps its name skips the search, which would find its own entry. The
    // comparison uses the name as color_ holds it after set_name, not the typed text. The old
    // entry is removed only once the new name is known to be free.
    if (new_ || name != old_name_) {
        if (library_.FindColor(name) != ColorLibrary::not_found) {
            ui::message_box(this, get_text(text_name_used), get_text(text_name_used_caption),
                            {ui::Buttons::ok, ui::Icon::warning, 0});
            return;
        }
        if (!new_)
            library_.RemoveColor(old_name_);
    }
    end_dialog(ui::id_ok);
}

void CSepsEditor::on_cancel() {
    // Refills the boxes from color_, dropping typed text that was never stored. Changes already
    // made to color_ are not rolled back.
    update_data(false);
    end_dialog(ui::id_cancel);
}
