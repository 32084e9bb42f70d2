#pragma once
// Data exchange between a dialog's controls and the values its code keeps:
// the dialog's exchange function names each value with its control id once,
// and is run in both directions. Loading (save false) puts the values into
// the controls; saving reads them back and checks them. The first value that
// cannot be read or does not pass its check is complained about (the
// dialog shows the text in a box), its control gets the focus, and the rest
// of the exchange is skipped: exchange_data answers false, and the values
// read before it keep what was read.
//
// User-interface thread only.

#include "Win/layer/Controls.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

namespace ui {

class DataExchange {
public:
    using Complaint = std::function<void(const std::wstring& text)>;

    DataExchange(IControls& controls, bool save, Complaint complain);

    bool saving() const { return save_; }

    void text(int id, std::wstring& value);
    // A whole number, blanks around it allowed.
    void text(int id, int32_t& value);
    // A number with a "." for its decimal point, blanks around it allowed;
    // shown with 6 significant digits for a float, 15 for a double
    // (printf's "%g": 0.333333, 1e+07).
    void text(int id, float& value);
    void text(int id, double& value);
    void check(int id, int& value);
    void selection(int id, int& value);
    // A combo box by its text. Loading selects the first entry that begins
    // with the text, without case; when none does (or the text is empty) the
    // text goes into the combo box's edit line, and a drop-down list shows
    // no entry. Saving reads the selected entry's text, else the edit line.
    void combo_text(int id, std::wstring& value);
    // A group of radio buttons as the position of the one that is on: ids
    // in the group's order; -1 for none.
    void radio(std::initializer_list<int> ids, int& value);

    // Loading limits what the edit takes; saving refuses a longer text.
    void max_chars(int id, const std::wstring& value, int max);
    // Saving refuses a value outside min..max.
    void range(int id, int32_t value, int32_t min, int32_t max);
    void range(int id, double value, double min, double max);

private:
    [[noreturn]] void fail(int id, const std::wstring& text);
    void real_text(int id, double& value, int digits);

    IControls& controls_;
    const bool save_;
    const Complaint complain_;
};

// Runs exchange in the direction save names; false when a value failed.
bool exchange_data(IControls& controls, bool save, const DataExchange::Complaint& complain,
                   const std::function<void(DataExchange&)>& exchange);

} // namespace ui
