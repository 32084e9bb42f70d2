#pragma once
// The printers as the interpreter's printer views read them: the printer
// list's id order and a copy of one printer by id. The default source reads
// the server's printer list (IPrinterListAccess); tests give their own.
// Called on the processor's stage thread; a source takes whatever lock its
// list needs.

#include "core/contract/IHvPrinter.h"
#include "foundation/InterfacePtr.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One printer, copied when a view of it is made; it never changes after.
struct PSPrinterCopy {
    // The device name of its printer type.
    std::wstring type_name;
    // By input slot index; a slot beyond them has none set.
    std::vector<std::wstring> slot_media_types;
    std::vector<std::wstring> slot_page_sizes;
    // Its plug-in instance; may be empty.
    InterfacePtr<IHvPrinter> instance;

    std::wstring get_slot_media_type(int32_t slot) const;
    std::wstring get_slot_page_size(int32_t slot) const;
};

class IPSPrinterSource {
public:
    virtual ~IPSPrinterSource() = default;
    // A copy of the list's id order; false when there is no printer list.
    virtual bool get_printer_ids(std::vector<int32_t>& ids) = 0;
    // False when no printer has the id (any more).
    virtual bool copy_printer(int32_t id, PSPrinterCopy& printer) = 0;
};

// Over the server's printer list; the missing list is reported to the
// system log.
std::shared_ptr<IPSPrinterSource> server_printer_source();
