#pragma once
// What the input methods ask of the user interface: the main window (the
// parent of their boxes and of the plug-ins' dialogs), warning boxes, and the
// input method's property sheet ("Input Method"). The user interface makes
// itself known here once its window exists; without it the boxes answer
// their default (OK, or No) and the sheet answers Cancel.
//
// Called on the user-interface thread only.

#include "core/contract/HvWindow.h"
#include "jobs/JobSettings.h"

#include <cstdint>
#include <string>

// What the property sheet edits of one input method.
struct InputMethodSheet {
    JobSettings settings;
    std::wstring name;
    std::wstring type_name;
    bool enabled = true;
    bool is_new = false;
    int32_t id = 0;
};

class IInputMethodUi {
public:
    virtual HvWindow get_main_window() = 0;
    // A warning box; with yes_no its buttons are Yes and No with No the
    // default. Answers 0 OK, 2 Yes or 3 No.
    virtual int32_t warning_box(HvWindow parent, const std::wstring& text, const std::wstring& caption,
                                bool yes_no) = 0;
    // Runs the sheet modally over sheet; true when it was closed with OK.
    virtual bool run_property_sheet(HvWindow parent, InputMethodSheet& sheet) = 0;

protected:
    ~IInputMethodUi() = default;
};

// Null clears it.
void set_input_method_ui(IInputMethodUi* ui);

HvWindow input_main_window();
int32_t input_warning_box(HvWindow parent, const std::wstring& text, const std::wstring& caption, bool yes_no);
bool run_input_method_sheet(HvWindow parent, InputMethodSheet& sheet);

inline constexpr int32_t box_ok = 0;
inline constexpr int32_t box_yes = 2;
inline constexpr int32_t box_no = 3;
