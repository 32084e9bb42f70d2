#pragma once
// What the core's services for plug-ins ask of the server's printer list. The
// printer list implements it and is made known here by start-up; until then,
// and after shut-down, there is none.
//
// Every call may come from any thread: the printer list takes its own lock
// while it copies its id order, and each printer is read from a copy.

#include "core/contract/IHvPrinter.h"
#include "foundation/InterfacePtr.h"

#include <cstdint>
#include <string>
#include <vector>

// The names of one printer, read from a copy of it.
struct PrinterNames {
    std::wstring name;        // the printer's own name
    std::wstring plugin_name; // its plug-in instance's name
    std::wstring type_name;   // the name of its printer type
    bool active = true;       // whether jobs go to it
};

// What one printer has loaded in its input slots, by PPD slot index.
struct PrinterSlots {
    std::vector<std::wstring> media_types;
    std::vector<std::wstring> page_sizes;
};

class IPrinterListAccess {
public:
    // A copy of the list's id order.
    virtual std::vector<int32_t> get_printer_ids() = 0;
    // False when no printer has the id.
    virtual bool get_printer_names(int32_t id, PrinterNames& names) = 0;
    // False when no printer has the id.
    virtual bool get_printer_slots(int32_t /*id*/, PrinterSlots& /*slots*/) { return false; }
    // The list's printing switch: while it is off no job goes to a printer.
    virtual bool get_printing_enabled() { return true; }
    virtual void set_printing_enabled(bool /*on*/) {}
    // The printer's plug-in instance, with a reference; empty when no printer
    // has the id or it has none.
    virtual InterfacePtr<IHvPrinter> get_printer_instance(int32_t id) { return {}; }
    // The id of the job the printer prints; 0 while it is idle or when no
    // printer has the id.
    virtual int32_t get_printer_job_id(int32_t id) { return 0; }
    // Adds pages to the printer's page counter; nothing when no printer has
    // the id.
    virtual void add_printed_pages(int32_t /*id*/, int32_t /*pages*/) {}

protected:
    ~IPrinterListAccess() = default;
};

// Null clears it.
void set_printer_list_access(IPrinterListAccess* list);
// The printer list, or null; when it is null and report is set, the
// missing-list line for "Printer List" goes to the system log first.
IPrinterListAccess* get_printer_list_access(bool report);
