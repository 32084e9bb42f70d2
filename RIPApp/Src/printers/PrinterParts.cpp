/*
 * Assigns three callables to the given CoreParts: two forward to the printer type functions, one
 * makes a new PrinterList per call.
 */
#include "printers/PrinterParts.h"

#include "core/CoreParts.h"
#include "printers/PrinterList.h"
#include "printers/PrinterTypes.h"

void install_printer_parts(CoreParts& parts) {
    parts.load_printer_types = [](const std::string& model) { load_printer_types(model); };
    parts.unload_printer_types = [] { unload_printer_types(); };
    parts.make_printer_list = [] { return std::make_unique<PrinterList>(); };
}
