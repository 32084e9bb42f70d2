/*
 * Lists printer types and printers by index and wraps the chosen one in a new view object. The two
 * lists behave differently: the type names are fixed at construction, so their count and order
 * hold for the object's life, while the printer ids are fetched again on each call. An index taken
 * from GetPrinterCount can therefore be out of date when GetPrinter uses it.
 */
#include "rip/RipPSPrinterList.h"

#include "core/contract/IHvPSPrinterInfo.h"
#include "core/contract/IHvPSPrinterTypeInfo.h"
#include "foundation/HvObject.h"
#include "jobs/PrinterTypeAccess.h"
#include "rip/RipPSPrinterInfo.h"
#include "rip/RipPSPrinterTypeInfo.h"

#include <exception>

namespace {

std::vector<std::wstring> registered_type_names() {
    std::vector<std::wstring> names;
    list_printer_type_names(names);
    return names;
}

bool within(int32_t index, size_t count) {
    return index >= 0 && static_cast<size_t>(index) < count;
}

} // namespace

RipPSPrinterList::RipPSPrinterList()
    : RipPSPrinterList(registered_type_names(), server_printer_source()) {}

RipPSPrinterList::RipPSPrinterList(std::vector<std::wstring> type_names,
                                   std::shared_ptr<IPSPrinterSource> printers)
    : type_names_(std::move(type_names)), printers_(std::move(printers)) {}

RipPSPrinterList::~RipPSPrinterList() = default;

void* RipPSPrinterList::find_interface(const char* const& name) {
    if (is_unknown_interface(name) || names_interface(name, IHvPSPrinterList::interface_name))
        return static_cast<IHvPSPrinterList*>(this);
    return nullptr;
}

int32_t RipPSPrinterList::GetPrinterTypeCount() {
    return static_cast<int32_t>(type_names_.size());
}

InterfacePtr<IHvPSPrinterTypeInfo> RipPSPrinterList::GetPrinterType(int32_t index) {
    if (!within(index, type_names_.size()))
        return {};
    IPrinterTypeAccess* type = find_loaded_printer_type(type_names_[static_cast<size_t>(index)]);
    // The count includes names whose type is not loaded, so a caller must expect an empty pointer
    // even for an index in range.
    if (type == nullptr)
        return {};
    return InterfacePtr<IHvPSPrinterTypeInfo>(new HvObject<RipPSPrinterTypeInfo>(*type), false);
}

int32_t RipPSPrinterList::GetPrinterCount() {
    std::vector<int32_t> ids;
    try {
        // No source, a failed read and an exception all count as no printers.
        if (!printers_ || !printers_->get_printer_ids(ids))
            return 0;
    } catch (...) {
        return 0;
    }
    return static_cast<int32_t>(ids.size());
}

InterfacePtr<IHvPSPrinterInfo> RipPSPrinterList::GetPrinter(int32_t index) {
    // The interpreter calls back from C code: nothing may be thrown through it.
    try {
        std::vector<int32_t> ids;
        // The index applies to the ids as they stand now. If three printers were counted and one
        // has gone since, index 2 gives an empty pointer.
        if (!printers_ || !printers_->get_printer_ids(ids) || !within(index, ids.size()))
            return {};
        PSPrinterCopy printer;
        // The view gets its own copy of the record, so it does not go back to the source later.
        if (!printers_->copy_printer(ids[static_cast<size_t>(index)], printer))
            return {};
        return InterfacePtr<IHvPSPrinterInfo>(new HvObject<RipPSPrinterInfo>(std::move(printer)),
                                              false);
    } catch (...) {
        return {};
    }
}
