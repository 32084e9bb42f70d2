#pragma once
// What the job model asks of a printer type: its name, its printer features,
// the lists and display texts of its PPD that job settings choose from, and
// the PPD values a job is placed and checked by. The printer side's printer
// types implement it, and start-up makes their registry known with
// set_printer_type_registry; until then, and after shut-down, no printer type
// is loaded.
//
// Names are PPD option keywords as wide strings; display texts are the PPD's
// translations. "Allowed" always means that no *UIConstraints of the PPD
// forbids the pair. Every list operation clears its out list first.
//
// The registry is set and cleared on the user-interface thread while no other
// thread reads job settings texts; its types stay valid while it is set, and
// their answers never change.

#include "core/contract/HvPrinterFeatures.h"
#include "foundation/InterfacePtr.h"

#include <cstdint>
#include <string>
#include <vector>

class IHvPPDInfo;

class IPrinterTypeAccess {
public:
    // The PPD's device name: the registry key, stored as printer_type_name.
    virtual std::wstring get_device_name() = 0;
    // The plug-in's own name of the type, which names its PPD and its colour
    // conversion files.
    virtual std::wstring get_name() const = 0;
    // The type object's answer for a feature id.
    virtual int32_t get_feature(int32_t id) = 0;
    // The type object's own text of that id (at most 511 characters); empty
    // when it has none.
    virtual std::wstring get_type_text(int32_t id) = 0;
    // The filter algorithm (0 none, 1 to 6) of a sharpening level 1..3: the
    // type's own with HvDefaultSharpening, else 4 and 5 for levels 2 and 3;
    // 0 for any other level.
    int32_t get_sharpen_algorithm(int32_t level);

    // Each the PPD's display text for the keyword; empty for an unknown one.
    // An empty slot name is the automatic tray (catalogue text 496).
    virtual std::wstring get_media_type_text(const std::wstring& media_type) = 0;
    virtual std::wstring get_page_size_text(const std::wstring& page_size) = 0;
    virtual std::wstring get_input_slot_text(const std::wstring& slot) = 0;
    virtual std::wstring get_output_bin_text(const std::wstring& bin) = 0;

    // Resolutions in dots per inch: the default, one text per resolution in
    // PPD order (format_size_text), and an entry read back by its index
    // (false, x and y untouched, outside the list).
    virtual void get_default_resolution(double& x, double& y) = 0;
    virtual void get_resolution_list(std::vector<std::wstring>& texts) = 0;
    virtual bool get_resolution(int32_t index, double& x, double& y) = 0;

    // The input slots in PPD order; without manual slots (is_manual_slot)
    // unless asked for.
    virtual void get_input_slots(std::vector<std::wstring>& slots, bool with_manual) = 0;
    // Each the index among the PPD's options of that kind; -1 for none.
    virtual int32_t find_input_slot(const std::wstring& slot) = 0;
    virtual int32_t find_page_size(const std::wstring& page_size) = 0;
    virtual int32_t find_media_type(const std::wstring& media_type) = 0;
    // Keeps a slot the page size and the media allow (false); otherwise the
    // slot becomes the only one allowed with both, or empty when none or
    // several are (true when it changed).
    virtual bool find_input_slot_for(std::wstring& slot, const std::wstring& page_size,
                                     const std::wstring& media_type) = 0;
    // The PPD page size of those dimensions in inches (either order) whose
    // transverse suffix matches transverse; else a custom size's name.
    virtual std::wstring find_page_size_by_dimensions(double width, double height,
                                                      bool transverse) = 0;

    virtual void get_media_types(std::vector<std::wstring>& media_types) = 0;
    virtual void get_media_types_for_slot(const std::wstring& slot,
                                          std::vector<std::wstring>& media_types) = 0;
    // Empty when the PPD names no default.
    virtual std::wstring get_default_media_type() = 0;

    virtual void get_page_sizes(std::vector<std::wstring>& page_sizes) = 0;
    // An empty slot allows every page size.
    virtual void get_page_sizes_for_slot(const std::wstring& slot,
                                         std::vector<std::wstring>& page_sizes) = 0;
    // One display text per page size of get_page_sizes_for_slot, in its order,
    // with the size's dimensions at the given resolution.
    virtual void get_page_size_choices(double x_resolution, double y_resolution,
                                       std::vector<std::wstring>& texts,
                                       const std::wstring& slot) = 0;
    virtual std::wstring get_default_page_size() = 0;

    // The output bins allowed with the page size.
    virtual void get_output_bins(std::vector<std::wstring>& bins,
                                 const std::wstring& page_size) = 0;
    virtual std::wstring get_default_output_bin() = 0;
    // The staple locations allowed with the media type and the page size:
    // keywords and display texts in the same order.
    virtual void get_staple_locations(const std::wstring& media_type, const std::wstring& page_size,
                                      std::vector<std::wstring>& keywords,
                                      std::vector<std::wstring>& texts) = 0;
    // True when the type does duplexing and duplexing is allowed with each of
    // the names that is not empty.
    virtual bool is_duplex_allowed(const std::wstring& slot, const std::wstring& media_type,
                                   const std::wstring& page_size) = 0;

    // What a job asks of the PPD.
    // The parsed PPD, with a reference for the caller; the type holds its own.
    virtual InterfacePtr<IHvPPDInfo> get_ppd_info() = 0;
    // The /MediaClass and /MediaWeight of the media type's PostScript code.
    virtual std::wstring get_media_class(const std::wstring& media_type) = 0;
    virtual double get_media_weight(const std::wstring& media_type) = 0;
    // A private attribute of a page size or a media type; empty when absent.
    virtual std::wstring get_page_size_info(const std::wstring& page_size,
                                            const std::wstring& key) = 0;
    virtual std::wstring get_media_type_info(const std::wstring& media_type,
                                             const std::wstring& key) = 0;
    // The /LeadingEdge value of the page size's PostScript code.
    virtual int32_t get_leading_edge(const std::wstring& page_size) = 0;

protected:
    ~IPrinterTypeAccess() = default;
};

class IPrinterTypeRegistry {
public:
    // The type registered under exactly that name, or null.
    virtual IPrinterTypeAccess* find_printer_type(const std::wstring& name) = 0;
    // Appends the name of every registered type, sorted by name.
    virtual void list_printer_type_names(std::vector<std::wstring>& names) = 0;

protected:
    ~IPrinterTypeRegistry() = default;
};

// Null clears it.
void set_printer_type_registry(IPrinterTypeRegistry* registry);
// The loaded printer type of that name, or null (also while no registry is set).
IPrinterTypeAccess* find_loaded_printer_type(const std::wstring& name);
// Appends the registered type names, sorted by name; none while no registry is set.
void list_printer_type_names(std::vector<std::wstring>& names);
