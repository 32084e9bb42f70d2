#pragma once
// What the queue window's commands show while a dialog of theirs is not
// built: a box that says so.
//
// User-interface thread only.

#include <string>

class QWidget;

void show_dialog_not_built(QWidget* owner, const std::wstring& dialog_name);
