#pragma once
// PrinterType: one kind of output device a printer plug-in offers, its type
// object and the parsed PPD that describes it, "Plugins/<type name>.ppd" in
// the program folder. Everything the server asks of what a type can print
// (page sizes, input slots, media, finishing, colour, resolution,
// sharpening) is answered here over the PPD and the type object's features;
// the queries keep no state of their own, so any thread may ask them once
// the type is registered. The registry of types is in PrinterTypes.h.
//
// Names are PPD option keywords as wide strings, narrowed and widened with
// the thread's C locale; display texts are the PPD's translations. Paper
// dimensions are answered in inches. "Forbids" always means the PPD holds
// that *UIConstraints pair in that order (IHvPPDInfo::IsConstrained). Every
// list operation clears its out list first, and unknown names never throw:
// lookups give -1, texts come back empty and lists lack the entry.
//
// In a build for a press whose model restricts page sizes by type (the
// PressModel's page_size_restriction, "*OQCLC"), a page size is left out of
// the size lists when that keyword with the type's description forbids it.

#include "core/StdPPDInfo.h"
#include "core/contract/IHvPrinterType.h"
#include "foundation/HvObject.h"
#include "foundation/InterfacePtr.h"
#include "jobs/PrinterTypeAccess.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class PrinterType final : public IPrinterTypeAccess {
public:
    // Keeps a reference to the type object, asks its name and reads its PPD.
    // Throws osl_logic_error for a name that is no plain file name (empty,
    // "." or "..", or holding "/" or "\"), so that the PPD path never leaves
    // the Plugins folder, and osl_runtime_error with catalogue text 0x7000C
    // when the PPD cannot be read.
    explicit PrinterType(InterfacePtr<IHvPrinterType> type_object);
    // Leaves the registry when it is the type registered under its device
    // name, then releases the PPD and the type object.
    ~PrinterType();
    PrinterType(const PrinterType&) = delete;
    PrinterType& operator=(const PrinterType&) = delete;

    // The type object's name (at most 31 characters), which names its PPD,
    // and its description, the option the model restriction tests.
    std::wstring get_name() const override;
    std::wstring get_description() const;
    // The PPD's "*% Device Name:", the registry key.
    std::wstring get_device_name() override;
    InterfacePtr<IHvPPDInfo> get_ppd_info() override;
    // Reads the PPD at path in place of the one held.
    void load_ppd(const std::wstring& path);
    // The plug-in's type object, which makes the printers of the type.
    IHvPrinterType& get_type_object() const { return *type_object_.get(); }
    int32_t get_feature(int32_t id) override;
    std::wstring get_type_text(int32_t id) override;

    // Page sizes.
    void get_page_sizes(std::vector<std::wstring>& page_sizes) override;
    // An empty slot allows every size.
    void get_page_sizes_for_slot(const std::wstring& slot,
                                 std::vector<std::wstring>& page_sizes) override;
    // One text per size of get_page_sizes_for_slot, index for index: the
    // size's translation and its dimensions in the DisplayUnits preference
    // (1 inches, 2 centimetres, 3 printer dots at the resolution given;
    // inches while there is no preferences object), formatted with
    // catalogue text 492. A preference outside 1..3 throws
    // osl_logic_error with catalogue text 499.
    void get_page_size_choices(double x_resolution, double y_resolution,
                               std::vector<std::wstring>& texts, const std::wstring& slot) override;
    int32_t find_page_size(const std::wstring& page_size) override;
    // Custom sizes: format_page_size_label; others the translation.
    std::wstring get_page_size_text(const std::wstring& page_size) override;
    std::wstring get_default_page_size() override;
    // Custom sizes from their name (1 x 1 when it cannot be read); others
    // from the PPD, whose default size answers an unknown name.
    void get_paper_dimension(const std::wstring& page_size, double& width, double& height);
    // The first PPD size within 1/72 inch of the smaller and the larger
    // dimension whose transverse suffix matches transverse; otherwise the
    // custom name of width and height in the order given.
    std::wstring find_page_size_by_dimensions(double width, double height,
                                              bool transverse) override;
    int32_t get_leading_edge(const std::wstring& page_size) override;
    std::wstring get_page_size_info(const std::wstring& page_size,
                                    const std::wstring& key) override;

    // Input slots.
    void get_input_slots(std::vector<std::wstring>& slots, bool with_manual) override;
    std::wstring get_input_slot_name(int32_t index);
    int32_t find_input_slot(const std::wstring& slot) override;
    std::wstring get_input_slot_text(const std::wstring& slot) override;
    void get_slots_for_media_type(const std::wstring& media_type, std::vector<std::wstring>& slots);
    void get_slots_for_page_size(const std::wstring& page_size, std::vector<std::wstring>& slots);
    // Keeps a slot the page size and the media allow (false); otherwise the
    // slot becomes the only one allowed with both, or empty when none or
    // several are (true when it changed).
    bool find_input_slot_for(std::wstring& slot, const std::wstring& page_size,
                             const std::wstring& media_type) override;

    // Media types.
    void get_media_types(std::vector<std::wstring>& media_types) override;
    void get_media_types_for_slot(const std::wstring& slot,
                                  std::vector<std::wstring>& media_types) override;
    int32_t find_media_type(const std::wstring& media_type) override;
    std::wstring get_media_type_text(const std::wstring& media_type) override;
    std::wstring get_default_media_type() override;
    std::wstring get_media_type_info(const std::wstring& media_type,
                                     const std::wstring& key) override;
    std::wstring get_media_class(const std::wstring& media_type) override;
    double get_media_weight(const std::wstring& media_type) override;
    // The first media type of that class whose weight is within 5 of the
    // one given; empty when none is.
    std::wstring find_media_type_by_class(const std::wstring& media_class, double weight);

    // Finishing.
    bool is_duplex_allowed(const std::wstring& slot, const std::wstring& media_type,
                           const std::wstring& page_size) override;
    void get_staple_locations(const std::wstring& media_type, const std::wstring& page_size,
                              std::vector<std::wstring>& keywords,
                              std::vector<std::wstring>& texts) override;
    // The bins the page size allows; a press's sorter-stapler bin only when
    // the type reports HvHasSorterStapler.
    void get_output_bins(std::vector<std::wstring>& bins, const std::wstring& page_size) override;
    std::wstring get_output_bin_text(const std::wstring& bin) override;
    std::wstring get_default_output_bin() override;

    // Colour: the colour type of the PPD's default colour model (4 CMYK,
    // 2 RGB, 1 grey, else 0), and whether the PPD lists a model of a type.
    int32_t get_color_type();
    bool has_color_type(int32_t color_type);

    // Resolutions, in dots per inch.
    void get_default_resolution(double& x, double& y) override;
    bool has_resolution(double x, double y);
    // format_size_text of each resolution, in PPD order.
    void get_resolution_texts(std::vector<std::wstring>& texts);
    void get_resolution_list(std::vector<std::wstring>& texts) override {
        get_resolution_texts(texts);
    }
    bool get_resolution(int32_t index, double& x, double& y) override;

    // The PPD's "*% PPD Version:" contains "expanded".
    bool is_expanded();

    // Where the calibration program leaves the baseline linearisation of a
    // paper type: "Plugins/<model data folder>/<file>" in the program
    // folder, the file named by the paper type's catalogue text with the
    // model code. False for a media type that is no paper type (exact names).
    bool get_calibration_profile_path(const std::wstring& paper_type, std::wstring& path);

private:
    IHvPPDInfo& ppd() const;
    // Every resolution of the PPD, x and y, in PPD order.
    std::vector<std::pair<double, double>> resolutions() const;
    bool forbids(const char* keyword1, const std::wstring& option1, const char* keyword2,
                 const std::wstring& option2) const;
    // The size is not excluded by the model restriction.
    bool size_allowed_for_model(const std::wstring& page_size) const;
    // The slot (when not empty) and the model restriction allow the size.
    bool size_offered(const std::wstring& slot, const std::wstring& page_size) const;

    InterfacePtr<IHvPrinterType> type_object_;
    InterfacePtr<HvObject<StdPPDInfo>> ppd_info_;
};

// The place of a paper type's calibration profile in the program folder, for
// the running build's press model, as PrinterType::get_calibration_profile_path
// gives it: the calibration program writes the profiles the server reads.
bool calibration_profile_path(const std::wstring& paper_type, std::wstring& path);
