#include "printers/PrinterSettingsDialog.h"

#include <utility>

namespace {

PrinterSettingsDialogRunner& runner() {
    static PrinterSettingsDialogRunner r;
    return r;
}

} // namespace

void set_printer_settings_dialog(PrinterSettingsDialogRunner r) { runner() = std::move(r); }

bool run_printer_settings_dialog(HvWindow parent, bool new_printer, Printer& printer, bool checked_out) {
    const PrinterSettingsDialogRunner& r = runner();
    return r ? r(parent, new_printer, printer, checked_out) : false;
}
