/*
 * Keeps one replaceable callback and forwards dialog requests to it, with a cancelling fallback
 * while the callback is empty.
 */
#include "printers/PrinterSettingsDialog.h"

#include "printers/Printer.h"
#include "printers/PrinterList.h"

#include <utility>

namespace {

PrinterSettingsDialogRunner& runner() {
    // Built on first use, so it exists however early a runner is set.
    static PrinterSettingsDialogRunner r;
    return r;
}

} // namespace

void set_printer_settings_dialog(PrinterSettingsDialogRunner r) {
    runner() = std::move(r);
}

bool run_printer_settings_dialog(HvWindow parent, bool new_printer, Printer& printer,
                                 bool checked_out) {
    const PrinterSettingsDialogRunner& r = runner();
    if (r)
        return r(parent, new_printer, printer, checked_out);
    if (checked_out && !new_printer)
        if (PrinterList* list = get_the_printer_list()) {
            // The id argument is read before the call runs, and printer is not used after it.
            Printer* copy = &printer;
            list->undo_checkout(printer.get_id(), copy);
        }
    return false;
}
