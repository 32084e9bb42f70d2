#pragma once
// The least forms of the dialogs the queue window's commands open until the
// dialogs of their own are built: the printer settings (name and whether it
// is active). It runs modally and answers true for OK. Commands whose dialog
// has no least form yet say so in a box.
//
// User-interface thread only.

#include <cstdint>
#include <string>

class Printer;
class QWidget;

bool run_printer_settings_stand_in(QWidget* owner, bool new_printer, Printer& printer, bool checked_out);
void show_dialog_not_built(QWidget* owner, const std::wstring& dialog_name);
