/*
 * Keeps one process-wide pointer to the printer list, null until set, and logs a lookup that finds
 * none only on request.
 */
#include "core/PrinterListAccess.h"

#include "core/CoreLog.h"

#include <atomic>

namespace {

std::atomic<IPrinterListAccess*> printer_list{nullptr};

} // namespace

void set_printer_list_access(IPrinterListAccess* list) {
    printer_list.store(list);
}

IPrinterListAccess* get_printer_list_access(bool report) {
    IPrinterListAccess* list = printer_list.load();
    if (list == nullptr && report)
        log_missing_list(L"Printer List");
    return list;
}
