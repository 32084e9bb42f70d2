#pragma once
// What the job model asks of a printer type: its name, the display texts of
// the PPD keywords a record stores, and the PPD values a job is placed and
// checked by. The printer side's printer types
// implement it, and start-up makes their registry known with
// set_printer_type_registry; until then, and after shut-down, no printer type
// is loaded.
//
// The registry is set and cleared on the user-interface thread while no other
// thread reads job settings texts; its types stay valid while it is set.

#include "foundation/InterfacePtr.h"

#include <cstdint>
#include <string>
#include <vector>

class IHvPPDInfo;

class IPrinterTypeAccess {
public:
    // The PPD's device name: the registry key, stored as printer_type_name.
    virtual std::wstring get_device_name() = 0;
    // Each the PPD's display text for the keyword; empty for an unknown one.
    virtual std::wstring get_media_type_text(const std::wstring& media_type) = 0;
    virtual std::wstring get_page_size_text(const std::wstring& page_size) = 0;
    virtual std::wstring get_input_slot_text(const std::wstring& slot) = 0;
    virtual std::wstring get_output_bin_text(const std::wstring& bin) = 0;

    // What a job asks of the PPD.
    // The parsed PPD, with a reference for the caller; the type holds its own.
    virtual InterfacePtr<IHvPPDInfo> get_ppd_info() = 0;
    // The /MediaClass and /MediaWeight of the media type's PostScript code.
    virtual std::wstring get_media_class(const std::wstring& media_type) = 0;
    virtual double get_media_weight(const std::wstring& media_type) = 0;
    // A private attribute of a page size or a media type; empty when absent.
    virtual std::wstring get_page_size_info(const std::wstring& page_size, const std::wstring& key) = 0;
    virtual std::wstring get_media_type_info(const std::wstring& media_type, const std::wstring& key) = 0;
    // The /LeadingEdge value of the page size's PostScript code.
    virtual int32_t get_leading_edge(const std::wstring& page_size) = 0;
    // The *StapleLocation options the constraints allow with the media type
    // and page size: keywords and display texts in the same order.
    virtual void get_staple_locations(const std::wstring& media_type, const std::wstring& page_size,
                                      std::vector<std::wstring>& keywords, std::vector<std::wstring>& texts) = 0;
    // One display text per page size of the slot, all page sizes for an
    // empty slot.
    virtual void get_page_size_choices(double resolution_x, double resolution_y, std::vector<std::wstring>& texts,
                                       const std::wstring& slot) = 0;

protected:
    ~IPrinterTypeAccess() = default;
};

class IPrinterTypeRegistry {
public:
    // The type registered under exactly that name, or null.
    virtual IPrinterTypeAccess* find_printer_type(const std::wstring& name) = 0;

protected:
    ~IPrinterTypeRegistry() = default;
};

// Null clears it.
void set_printer_type_registry(IPrinterTypeRegistry* registry);
// The loaded printer type of that name, or null (also while no registry is set).
IPrinterTypeAccess* find_loaded_printer_type(const std::wstring& name);
