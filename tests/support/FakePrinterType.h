#pragma once
// A printer type of the tests over a PPD file of ours (TestPPD), answering
// the job model's printer-type seam as a printer plug-in's type would, with
// features the test sets; and a registry of such types that is the process's
// printer-type registry while it lives.
//
// The plug-in names them after their PPD files: "ProofPress", "SimplePress".
// Page-size choices read "Letter (8.50 x 11.00 in, 5100 x 6600 dots)" at
// 600 dpi. Proof Press 1 (ProofPress.ppd) has calibration, duplexing, a stapler, a
// sorter stapler and sharpness 2; Simple Press (SimplePress.ppd) has none of
// them. One thread, like the tests.

#include "core/contract/IHvPPDInfo.h"
#include "jobs/PrinterTypeAccess.h"
#include "support/TestPPD.h"

#include <map>
#include <memory>

namespace test_support {

class FakePrinterType : public IPrinterTypeAccess {
public:
    explicit FakePrinterType(TestPPD ppd, std::map<int32_t, int32_t> features = {});
    virtual ~FakePrinterType() = default;

    void set_feature(int32_t id, int32_t value) { features_[id] = value; }
    // The plug-in's name of the type; the device name until a test sets it.
    void set_name(const std::wstring& name) { name_ = name; }
    const TestPPD& ppd() const { return ppd_; }

    std::wstring get_device_name() override;
    std::wstring get_name() const override { return name_; }
    int32_t get_feature(int32_t id) override;
    // The texts a test gives the type; empty for other ids.
    void set_type_text(int32_t id, const std::wstring& text) { texts_[id] = text; }
    std::wstring get_type_text(int32_t id) override {
        const auto it = texts_.find(id);
        return it != texts_.end() ? it->second : std::wstring();
    }
    std::wstring get_media_type_text(const std::wstring& media_type) override;
    std::wstring get_page_size_text(const std::wstring& page_size) override;
    std::wstring get_input_slot_text(const std::wstring& slot) override;
    std::wstring get_output_bin_text(const std::wstring& bin) override;
    void get_default_resolution(double& x, double& y) override;
    void get_resolution_list(std::vector<std::wstring>& texts) override;
    bool get_resolution(int32_t index, double& x, double& y) override;
    void get_input_slots(std::vector<std::wstring>& slots, bool with_manual) override;
    int32_t find_input_slot(const std::wstring& slot) override;
    int32_t find_page_size(const std::wstring& page_size) override;
    int32_t find_media_type(const std::wstring& media_type) override;
    // The PPD's constraints, as the printer side's type applies them.
    bool find_input_slot_for(std::wstring& slot, const std::wstring& page_size,
                             const std::wstring& media_type) override;
    // Within one point of a PPD size; else "Custom<w>x<h>" in inches.
    std::wstring find_page_size_by_dimensions(double width, double height,
                                              bool transverse) override;
    void get_media_types(std::vector<std::wstring>& media_types) override;
    void get_media_types_for_slot(const std::wstring& slot,
                                  std::vector<std::wstring>& media_types) override;
    std::wstring get_default_media_type() override;
    void get_page_sizes(std::vector<std::wstring>& page_sizes) override;
    void get_page_sizes_for_slot(const std::wstring& slot,
                                 std::vector<std::wstring>& page_sizes) override;
    void get_page_size_choices(double x_resolution, double y_resolution,
                               std::vector<std::wstring>& texts, const std::wstring& slot) override;
    std::wstring get_default_page_size() override;
    void get_output_bins(std::vector<std::wstring>& bins, const std::wstring& page_size) override;
    std::wstring get_default_output_bin() override;
    void get_staple_locations(const std::wstring& media_type, const std::wstring& page_size,
                              std::vector<std::wstring>& keywords,
                              std::vector<std::wstring>& texts) override;
    bool is_duplex_allowed(const std::wstring& slot, const std::wstring& media_type,
                           const std::wstring& page_size) override;
    // No parsed PPD: the job placement tests use their own.
    InterfacePtr<IHvPPDInfo> get_ppd_info() override { return {}; }
    // From the option's PostScript code: "/MediaClass (Bond)", "/MediaWeight
    // 75", "/LeadingEdge 1"; empty or 0 when the code has none.
    std::wstring get_media_class(const std::wstring& media_type) override;
    double get_media_weight(const std::wstring& media_type) override;
    int32_t get_leading_edge(const std::wstring& page_size) override;
    // The test PPDs have no private attributes.
    std::wstring get_page_size_info(const std::wstring&, const std::wstring&) override {
        return {};
    }
    std::wstring get_media_type_info(const std::wstring&, const std::wstring&) override {
        return {};
    }

private:
    std::wstring text_of(const char* group, const std::wstring& keyword) const;
    // The text after "/Key " in the option's code, up to a blank or ")".
    std::string code_value(const char* group, const std::wstring& keyword, const char* key) const;
    int32_t index_of(const char* group, const std::wstring& keyword) const;
    // The group's keywords not forbidden with (keyword, option).
    std::vector<std::wstring> allowed(const char* group, const char* keyword,
                                      const std::wstring& option) const;

    TestPPD ppd_;
    std::wstring name_;
    std::map<int32_t, int32_t> features_;
    std::map<int32_t, std::wstring> texts_;
};

std::unique_ptr<FakePrinterType> make_proof_press();
std::unique_ptr<FakePrinterType> make_simple_press();

class FakePrinterTypes : public IPrinterTypeRegistry {
public:
    FakePrinterTypes();
    ~FakePrinterTypes();
    FakePrinterTypes(const FakePrinterTypes&) = delete;
    FakePrinterTypes& operator=(const FakePrinterTypes&) = delete;

    // Registers the type under its device name.
    FakePrinterType& add(std::unique_ptr<FakePrinterType> type);

    IPrinterTypeAccess* find_printer_type(const std::wstring& name) override;
    void list_printer_type_names(std::vector<std::wstring>& names) override;

private:
    std::map<std::wstring, std::unique_ptr<FakePrinterType>> types_;
};

} // namespace test_support
