#pragma once
// CSepsEditor: the "Separation Editor" dialog, in which the operator edits
// one spot colour of a library: its name and its L*a*b* values at 100%, 75%,
// 50%, 25% and on the paper. The colour is shown as a swatch; "Compute" fills
// the values left empty, and the colour chooser, the colour wheel and the
// colour space picker replace the colour by a picked one.
//
// The editor works on the caller's colour in place: every exchange from the
// controls, Compute and every picker change it, and Cancel leaves the caller
// to drop it. "Save" checks a new name (or any name of a new colour) against
// the library and, for a renamed colour, removes the old entry from it;
// adding the colour and writing the library file is the caller's part.
//
// Values are hundredths in 16 bits, 0x7FFF for an empty box; a box shows a
// value as the single-precision number value * 0.01 and stores what is typed
// as that number * 100 to the nearest hundredth (52.3 is 5230), so that a
// save without an edit stores every value as it was. L* is held to
// 0..100, a* and b* to -120..120; a value outside, or no number, stops the
// exchange at its box with the exchange's message.
//
// Without the role's spot-colour right the editor only shows the colour.
// User-interface thread only.

#include "Win/layer/Dialog.h"

#include <cstdint>
#include <string>

class ColorLibrary;
class CustomColor;
class QPushButton;

namespace seps_editor_id {
constexpr int name_edit = 15705;
constexpr int swatch = 15706;
constexpr int color_picker = 15708;
constexpr int compute = 15709;
constexpr int color_wheel = 755;
constexpr int color_space = 1143;
// The value boxes: row r (100%, 75%, 50%, 25%, paper), channel c (L*, a*,
// b*) at first_value + 3 * r + c.
constexpr int first_value = 15719;
constexpr int value_count = 15;
constexpr int value(int row, int channel) {
    return first_value + 3 * row + channel;
}
} // namespace seps_editor_id

class CSepsEditor : public ui::Dialog {
public:
    static constexpr int longest_name = 47;
    static constexpr int value_chars = 7;

    // library and color stay the caller's; is_new for a colour made by New.
    CSepsEditor(QWidget* parent, ColorLibrary& library, CustomColor& color, bool is_new);
    ~CSepsEditor() override;

    bool is_modified() const { return modified_; }
    bool has_editing_right() const { return editing_right_; }
    const std::wstring& name_text() const { return name_text_; }

protected:
    void on_init_dialog() override;
    void do_data_exchange(ui::DataExchange& dx) override;
    void on_command(int id) override;
    void on_ok() override;
    void on_cancel() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void lay_out();
    void ExchangeLabValue(ui::DataExchange& dx, int id, int16_t& value, int min, int max);
    void OnChangeName();
    void OnKillfocusValue(int id);
    void OnCompute();
    void OnColorPicker();
    void OnColorWheel();
    void OnColorSpace();
    // colour: red + 256 * green + 65536 * blue.
    void ApplyPickedColor(uint32_t colour);
    void UpdateComputeButton(bool modified);
    void SetModified(bool modified);
    void RedrawSwatch();
    void update_save_button();
    uint32_t display_colour() const;
    QPushButton* button(int id);

    ColorLibrary& library_;
    CustomColor& color_;
    const bool new_;
    const std::string old_name_;
    std::wstring name_text_;
    const bool editing_right_;
    bool modified_ = false;
    // Set while a box's leaving is handled: its message box takes the focus
    // from the box again.
    bool leaving_value_ = false;
};
