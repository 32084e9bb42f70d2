#pragma once
// What the input methods ask of the user interface: the main window (the
// parent of their boxes and of the plug-ins' dialogs), warning boxes, and the
// input method dialog ("Input Method"). The user interface makes itself
// known here once its window exists; without it the boxes answer their
// default (OK, or No) and the dialog answers Cancel.
//
// The dialog and the input list: an existing input method arrives checked
// out of the input list, and the dialog gives it back whatever the answer
// (checked in, removed, or its check-out undone), so the caller's copy is
// gone afterwards; a new one joins the list on OK and otherwise stays the
// caller's.
//
// Called on the user-interface thread only.

#include "core/contract/HvWindow.h"

#include <cstdint>
#include <string>

class InputMethod;

class IInputMethodUi {
public:
    virtual HvWindow get_main_window() = 0;
    // A warning box; with yes_no its buttons are Yes and No with No the
    // default. Answers 0 OK, 2 Yes or 3 No.
    virtual int32_t warning_box(HvWindow parent, const std::wstring& text,
                                const std::wstring& caption, bool yes_no) = 0;
    // Runs the input method dialog modally on method; true for OK.
    virtual bool edit_input_method(HvWindow parent, InputMethod& method, bool is_new) = 0;

protected:
    ~IInputMethodUi() = default;
};

// Null clears it.
void set_input_method_ui(IInputMethodUi* ui);

HvWindow input_main_window();
int32_t input_warning_box(HvWindow parent, const std::wstring& text, const std::wstring& caption,
                          bool yes_no);
// Without a user interface: false, and an existing method's check-out
// is undone.
bool run_input_method_dialog(HvWindow parent, InputMethod& method, bool is_new);

inline constexpr int32_t box_ok = 0;
inline constexpr int32_t box_yes = 2;
inline constexpr int32_t box_no = 3;
