/*
 * Answers a plug-in's questions about a printer by looking up its names by id at each call and
 * copying them into the caller's buffer. A failed lookup ends as empty names, which copy_cut turns
 * into an empty text.
 */
#include "core/HvPrinterPluginInfo.h"

#include "core/PrinterListAccess.h"
#include "foundation/HvObject.h"

#include <algorithm>
#include <string>

namespace {

// A copy of the text, cut to fit, the buffer's last character always zero.
void copy_cut(const std::wstring& text, wchar_t* buffer, int32_t capacity) {
    if (buffer == nullptr || capacity <= 0)
        return;
    // With capacity 4, "Plotter" is first copied as "Plot"; the last line then overwrites the
    // final character, leaving "Plo".
    const size_t count = std::min(text.size(), static_cast<size_t>(capacity));
    std::copy_n(text.data(), count, buffer);
    if (count < static_cast<size_t>(capacity))
        buffer[count] = L'\0';
    buffer[capacity - 1] = L'\0';
}

PrinterNames names_of(int32_t printer_id) {
    PrinterNames names;
    try {
        if (IPrinterListAccess* printers = get_printer_list_access(true))
            if (!printers->get_printer_names(printer_id, names))
                names = {};
    } catch (...) {
        // Clears whatever the lookup had filled in before it threw, and keeps the exception from
        // reaching the plug-in.
        names = {};
    }
    return names;
}

} // namespace

void HvPrinterInfo::GetPrinterName(wchar_t* buffer, int32_t capacity) {
    copy_cut(names_of(printer_id_).name, buffer, capacity);
}

void HvPrinterInfo::GetPrinterTypeName(wchar_t* buffer, int32_t capacity) {
    copy_cut(names_of(printer_id_).type_name, buffer, capacity);
}

HvPrinterPluginInfo::HvPrinterPluginInfo(const StdPPDInfo& ppd, int32_t printer_id)
    : HvPrinterInfo(printer_id) {
    assign(ppd);
}

// Only finds the face; no reference is added here.
void* HvPrinterPluginInfo::find_interface(const char* const& name) {
    if (is_unknown_interface(name) || names_interface(name, IHvPrinterInfo::interface_name))
        return static_cast<IHvPrinterInfo*>(this);
    if (names_interface(name, IHvPPDInfo::interface_name))
        return static_cast<IHvPPDInfo*>(this);
    return nullptr;
}
