#pragma once
// The parsed PPD of a loaded printer type, as the printer descriptions handed
// to converter plug-ins copy it. The printer side makes its printer types
// known with set_printer_type_ppd_source at start-up and clears it at
// shut-down, on the user-interface thread while no pipeline runs; pipelines
// read it from their own threads.

#include "core/StdPPDInfo.h"

#include <functional>
#include <string>

using PrinterTypePPDSource = std::function<bool(const std::wstring& type_name, StdPPDInfo& ppd)>;

// An empty source clears it.
void set_printer_type_ppd_source(PrinterTypePPDSource source);
// Copies the named printer type's PPD into ppd; false, ppd untouched, when no
// type of that name is loaded.
bool copy_printer_type_ppd(const std::wstring& type_name, StdPPDInfo& ppd);
