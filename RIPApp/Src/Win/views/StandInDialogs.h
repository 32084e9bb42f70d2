#pragma once
// The least forms of the dialogs the queue window's commands open until the
// dialogs of their own are built: the input method sheet (name and whether it is on),
// the printer settings (name and whether it is active), the system
// preferences and the role password prompt. Each runs modally and answers
// true for OK. Commands whose dialog has no least form yet say so in a box.
//
// User-interface thread only.

#include "jobinput/InputMethodUi.h"

#include <cstdint>
#include <string>

class Printer;
class QWidget;

bool run_printer_settings_stand_in(QWidget* owner, bool new_printer, Printer& printer, bool checked_out);
// The system preferences (one check box, the separations printed one by
// one); true for OK, with the box's value in individual_seps.
bool run_system_preferences_stand_in(QWidget* owner, bool& individual_seps);
// True only when the role's password was entered.
bool ask_role_password(QWidget* owner, int32_t role);
void show_dialog_not_built(QWidget* owner, const std::wstring& dialog_name);

// The input methods' boxes and sheet over the queue window.
class InputMethodUiStandIn final : public IInputMethodUi {
public:
    explicit InputMethodUiStandIn(QWidget* main_window) : main_window_(main_window) {}

    HvWindow get_main_window() override;
    int32_t warning_box(HvWindow parent, const std::wstring& text, const std::wstring& caption, bool yes_no) override;
    bool run_property_sheet(HvWindow parent, InputMethodSheet& sheet) override;

private:
    QWidget* main_window_;
};
