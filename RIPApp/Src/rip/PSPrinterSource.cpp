/*
 * Reads the server's printer list and copies out what a view of one printer needs. The source
 * keeps no state: each call asks for the list again, so a missing list shows as a false result of
 * that call.
 */
#include "rip/PSPrinterSource.h"

#include "core/PrinterListAccess.h"

namespace {

std::wstring slot_entry(const std::vector<std::wstring>& entries, int32_t slot) {
    // Negative and too large slots both give an empty text, so callers need no range check of
    // their own.
    return slot >= 0 && static_cast<size_t>(slot) < entries.size()
               ? entries[static_cast<size_t>(slot)]
               : std::wstring();
}

class ServerPrinterSource final : public IPSPrinterSource {
public:
    bool get_printer_ids(std::vector<int32_t>& ids) override {
        IPrinterListAccess* list = get_printer_list_access(true);
        if (list == nullptr)
            return false;
        ids = list->get_printer_ids();
        return true;
    }

    bool copy_printer(int32_t id, PSPrinterCopy& printer) override {
        IPrinterListAccess* list = get_printer_list_access(true);
        PrinterNames names;
        PrinterSlots slots;
        // Both reads succeed before printer is touched, so a false result leaves the caller's copy
        // as it was.
        if (list == nullptr || !list->get_printer_names(id, names) ||
            !list->get_printer_slots(id, slots))
            return false;
        printer.type_name = names.type_name;
        // slots is local and not used again, so its lists are moved, not copied.
        printer.slot_media_types = std::move(slots.media_types);
        printer.slot_page_sizes = std::move(slots.page_sizes);
        printer.instance = list->get_printer_instance(id);
        return true;
    }
};

} // namespace

std::wstring PSPrinterCopy::get_slot_media_type(int32_t slot) const {
    return slot_entry(slot_media_types, slot);
}

std::wstring PSPrinterCopy::get_slot_page_size(int32_t slot) const {
    return slot_entry(slot_page_sizes, slot);
}

std::shared_ptr<IPSPrinterSource> server_printer_source() {
    return std::make_shared<ServerPrinterSource>();
}
