#pragma once
// The printer settings dialog as the printer side opens it. The dialog itself
// belongs to the user interface, which is built on top of this library: it
// puts its runner in place at start-up, and tests put a scripted one. Until
// one is in place no dialog can be shown, and running it answers false
// (cancelled), which leaves the printer as it was.
//
// The runner edits the printer copy in place (name, active flag, time-out,
// per-slot media and page size, page alignments) and answers true for OK.
// It calls Printer::set_use_limit with 2 while a listed printer is open in
// it and with 0 when it closes. User-interface thread only.

#include "core/contract/HvWindow.h"

#include <functional>

class Printer;

using PrinterSettingsDialogRunner =
    std::function<bool(HvWindow parent, bool new_printer, Printer& printer, bool checked_out)>;

// An empty runner takes the dialog away again.
void set_printer_settings_dialog(PrinterSettingsDialogRunner runner);
bool run_printer_settings_dialog(HvWindow parent, bool new_printer, Printer& printer, bool checked_out);
