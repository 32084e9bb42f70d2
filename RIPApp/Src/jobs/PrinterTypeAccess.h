#pragma once
// What the job settings ask of a printer type: its name and the display texts
// of the PPD keywords a record stores. The printer side's printer types
// implement it, and start-up makes their registry known with
// set_printer_type_registry; until then, and after shut-down, no printer type
// is loaded.
//
// The registry is set and cleared on the user-interface thread while no other
// thread reads job settings texts; its types stay valid while it is set.

#include <string>

class IPrinterTypeAccess {
public:
    // The PPD's device name: the registry key, stored as printer_type_name.
    virtual std::wstring get_device_name() = 0;
    // Each the PPD's display text for the keyword; empty for an unknown one.
    virtual std::wstring get_media_type_text(const std::wstring& media_type) = 0;
    virtual std::wstring get_page_size_text(const std::wstring& page_size) = 0;
    virtual std::wstring get_input_slot_text(const std::wstring& slot) = 0;
    virtual std::wstring get_output_bin_text(const std::wstring& bin) = 0;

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
