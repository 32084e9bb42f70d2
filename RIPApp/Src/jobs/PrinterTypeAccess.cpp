/*
 * Holds the one registry pointer through which printer types are found by name, and maps
 * sharpening levels to filter algorithms. The pointer is not owned and has no lock.
 */
#include "jobs/PrinterTypeAccess.h"

namespace {

IPrinterTypeRegistry* registry = nullptr;

} // namespace

int32_t IPrinterTypeAccess::get_sharpen_algorithm(int32_t level) {
    // In this branch level 1 means no filter, since only levels 2 and 3 have a fixed algorithm.
    if (get_feature(HvDefaultSharpening) == 0)
        return level == 2 ? 4 : level == 3 ? 5 : 0;
    switch (level) {
    case 1:
        return get_feature(HvLowSharpenAlgorithm);
    case 2:
        return get_feature(HvMediumSharpenAlgorithm);
    case 3:
        return get_feature(HvHighSharpenAlgorithm);
    default:
        return 0;
    }
}

void set_printer_type_registry(IPrinterTypeRegistry* r) {
    registry = r;
}

IPrinterTypeAccess* find_loaded_printer_type(const std::wstring& name) {
    return registry != nullptr ? registry->find_printer_type(name) : nullptr;
}

void list_printer_type_names(std::vector<std::wstring>& names) {
    if (registry != nullptr)
        registry->list_printer_type_names(names);
}
