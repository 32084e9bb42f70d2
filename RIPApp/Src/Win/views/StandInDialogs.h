#pragma once
// The least forms of the dialogs the queue window's commands open until the
// dialogs of their own are built: the system preferences and the role
// password prompt. Each runs modally and answers
// true for OK. Commands whose dialog has no least form yet say so in a box.
//
// User-interface thread only.

#include <cstdint>
#include <string>

class QWidget;

// The system preferences (one check box, the separations printed one by
// one); true for OK, with the box's value in individual_seps.
bool run_system_preferences_stand_in(QWidget* owner, bool& individual_seps);
// True only when the role's password was entered.
bool ask_role_password(QWidget* owner, int32_t role);
void show_dialog_not_built(QWidget* owner, const std::wstring& dialog_name);
