/*
 * Keeps one process-wide callback that fetches a printer type's PPD; while it is empty,
 * copy_printer_type_ppd answers false without touching ppd.
 */
#include "core/PrinterTypePPD.h"

namespace {

PrinterTypePPDSource& ppd_source() {
    static PrinterTypePPDSource source;
    return source;
}

} // namespace

void set_printer_type_ppd_source(PrinterTypePPDSource source) { ppd_source() = std::move(source); }

bool copy_printer_type_ppd(const std::wstring& type_name, StdPPDInfo& ppd) {
    const PrinterTypePPDSource& source = ppd_source();
    return source && source(type_name, ppd);
}
