#include "jobs/PrinterTypeAccess.h"

namespace {

IPrinterTypeRegistry* registry = nullptr;

} // namespace

void set_printer_type_registry(IPrinterTypeRegistry* r) { registry = r; }

IPrinterTypeAccess* find_loaded_printer_type(const std::wstring& name) {
    return registry != nullptr ? registry->find_printer_type(name) : nullptr;
}

void list_printer_type_names(std::vector<std::wstring>& names) {
    if (registry != nullptr)
        registry->list_printer_type_names(names);
}
