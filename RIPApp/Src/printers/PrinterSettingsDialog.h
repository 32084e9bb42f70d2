#pragma once
// The printer settings dialog as the printer side opens it. The dialog itself
// belongs to the user interface, which is built on top of this library: it
// puts its runner in place at start-up, and tests put a scripted one.
//
// The runner edits the printer in place (name, active flag, time-out,
// per-slot media and page size, page alignments) and answers true for OK.
// A checked-out copy is the runner's from then on: it gives it back to the
// Printer List when the dialog closes, whatever ended it (checked in, or
// removed after Delete), and the caller must not touch it afterwards. Until
// a runner is in place no dialog can be shown: running it answers false
// (cancelled) and a checked-out copy's check-out is undone. A new printer
// and a plain copy stay the caller's. User-interface thread only.

#include "core/contract/HvWindow.h"

#include <functional>

class Printer;

using PrinterSettingsDialogRunner =
    std::function<bool(HvWindow parent, bool new_printer, Printer& printer, bool checked_out)>;

// An empty runner takes the dialog away again.
void set_printer_settings_dialog(PrinterSettingsDialogRunner runner);
bool run_printer_settings_dialog(HvWindow parent, bool new_printer, Printer& printer,
                                 bool checked_out);
