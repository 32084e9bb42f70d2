#pragma once
// The registry of printer types: every type of the press model that the
// printer plug-ins offer, keyed by its PPD's device name (plain wide
// strings, compared by code unit), built once at start-up and emptied at
// shut-down.
//
// The registry owns its types and has no lock: it is filled and emptied on
// the user-interface thread during start-up and shut-down, and only read in
// between. While it holds types it is the job model's printer-type registry
// (set_printer_type_registry), so find_loaded_printer_type and
// list_printer_type_names of jobs/PrinterTypeAccess.h answer from it. A type
// pointer stays valid until unload_printer_types and is never its users'.

#include "core/contract/IHvPrinterType.h"
#include "foundation/InterfacePtr.h"
#include "printers/PrinterType.h"

#include <string>
#include <vector>

// Registers a PrinterType for every "PrinterType" registration of the loaded
// plug-ins whose type object is made for model (its first model string
// equals it exactly, or it answers HvIgnoreExclusive), or for every one when
// model is empty. A type that fails to build (no object, a name that is no
// file name, a missing or unreadable PPD, a failing plug-in call) is skipped
// without a message; of two types with one device name the first stays.
// Throws osl_runtime_error with catalogue text 498 when no type is
// registered at the end.
void load_printer_types(const std::string& model);
// The same over type objects made already; null ones are skipped.
void load_printer_types(const std::string& model,
                        const std::vector<InterfacePtr<IHvPrinterType>>& type_objects);

// Deletes every type and empties the registry; before the plug-ins are
// unloaded, so no type outlives its plug-in.
void unload_printer_types();

// The type registered under exactly that name, or null.
PrinterType* find_printer_type(const std::wstring& device_name);
