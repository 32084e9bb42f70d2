/*
 * Stands in for the loaded printer type while job model code runs under test. ScopedPrinterType
 * installs itself as the printer type registry and hands out its FakePrinterType under the name
 * "Test Press"; a test fills the fake's public maps, vectors and PPD, then runs the code that
 * looks the printer type up. Questions the fake does not override fall through to PrinterTypeStub,
 * which, its two names apart, answers empty, zero, false or -1. The holder must outlive any use of
 * the printer type pointer it gives out.
 */
#pragma once
// Printer types for the job model's tests: a stub that answers every question
// with nothing, and a fake whose answers the test fills in, with a PPD of
// page sizes, made known as the loaded printer type for the holder's lifetime.

#include "core/StdPPDInfo.h"
#include "foundation/HvObject.h"
#include "jobs/PrinterTypeAccess.h"

#include <map>
#include <string>
#include <vector>

namespace job_test {

class PrinterTypeStub : public IPrinterTypeAccess {
public:
    std::wstring get_device_name() override { return L"Test Press"; }
    std::wstring get_name() const override { return L"TestPress"; }
    std::wstring get_media_type_text(const std::wstring&) override { return {}; }
    std::wstring get_page_size_text(const std::wstring&) override { return {}; }
    std::wstring get_input_slot_text(const std::wstring&) override { return {}; }
    std::wstring get_output_bin_text(const std::wstring&) override { return {}; }
    InterfacePtr<IHvPPDInfo> get_ppd_info() override { return {}; }
    std::wstring get_media_class(const std::wstring&) override { return {}; }
    double get_media_weight(const std::wstring&) override { return 0.0; }
    std::wstring get_page_size_info(const std::wstring&, const std::wstring&) override {
        return {};
    }
    std::wstring get_media_type_info(const std::wstring&, const std::wstring&) override {
        return {};
    }
    int32_t get_leading_edge(const std::wstring&) override { return 0; }
    // Unlike the getters that clear their list, this one and get_page_size_choices leave the
    // vectors as the caller passed them.
    void get_staple_locations(const std::wstring&, const std::wstring&, std::vector<std::wstring>&,
                              std::vector<std::wstring>&) override {}
    void get_page_size_choices(double, double, std::vector<std::wstring>&,
                               const std::wstring&) override {}
    int32_t get_feature(int32_t) override { return 0; }
    std::wstring get_type_text(int32_t) override { return {}; }
    void get_default_resolution(double& x, double& y) override { x = y = 0; }
    void get_resolution_list(std::vector<std::wstring>& texts) override { texts.clear(); }
    bool get_resolution(int32_t, double&, double&) override { return false; }
    void get_input_slots(std::vector<std::wstring>& names, bool) override { names.clear(); }
    int32_t find_input_slot(const std::wstring&) override { return -1; }
    int32_t find_page_size(const std::wstring&) override { return -1; }
    int32_t find_media_type(const std::wstring&) override { return -1; }
    bool find_input_slot_for(std::wstring&, const std::wstring&, const std::wstring&) override {
        return false;
    }
    std::wstring find_page_size_by_dimensions(double, double, bool) override { return {}; }
    void get_media_types(std::vector<std::wstring>& media) override { media.clear(); }
    void get_media_types_for_slot(const std::wstring&, std::vector<std::wstring>& media) override {
        media.clear();
    }
    std::wstring get_default_media_type() override { return {}; }
    void get_page_sizes(std::vector<std::wstring>& sizes) override { sizes.clear(); }
    void get_page_sizes_for_slot(const std::wstring&, std::vector<std::wstring>& sizes) override {
        sizes.clear();
    }
    std::wstring get_default_page_size() override { return {}; }
    void get_output_bins(std::vector<std::wstring>& bins, const std::wstring&) override {
        bins.clear();
    }
    std::wstring get_default_output_bin() override { return {}; }
    bool is_duplex_allowed(const std::wstring&, const std::wstring&, const std::wstring&) override {
        return false;
    }
};

// A PPD whose page sizes have a paper dimension and an imageable area.
class PageSizePPD : public StdPPDInfo {
public:
    // The last four are the lower left and upper right corners of the imageable area. A 612 by 792
    // sheet with 18-point margins has llx 18, lly 18, urx 594 and ury 774.
    struct Size {
        std::string name;
        double width, height;      // points
        double llx, lly, urx, ury; // points
    };
    // The position in this vector is the page size index used by the methods below. Fill it before
    // asking for an area or a dimension, and keep default_size inside it: the fallback in at()
    // reads sizes[default_size] unchecked.
    std::vector<Size> sizes;
    int32_t default_size = 0;

    int32_t GetPageSizeCount() override { return int32_t(sizes.size()); }
    int32_t GetDefaultPageSize() override { return default_size; }
    // The match is exact and case-sensitive; of two sizes with one name the first is found. The
    // name must not be null, as it is compared with a std::string.
    int32_t FindPageSize(const char* name) override {
        for (size_t i = 0; i < sizes.size(); ++i)
            if (sizes[i].name == name)
                return int32_t(i);
        return -1;
    }
    void GetImageableArea(int32_t i, double* llx, double* lly, double* urx, double* ury) override {
        const Size& s = at(i);
        *llx = s.llx, *lly = s.lly, *urx = s.urx, *ury = s.ury;
    }
    void GetPaperDimension(int32_t i, double* width, double* height) override {
        const Size& s = at(i);
        *width = s.width, *height = s.height;
    }

private:
    // An index out of range gives the default size. With two sizes and default_size 1, both 2 and
    // -1, which FindPageSize returns for an unknown name, lead to sizes[1].
    const Size& at(int32_t i) const {
        return i >= 0 && size_t(i) < sizes.size() ? sizes[size_t(i)] : sizes[size_t(default_size)];
    }
};

class FakePrinterType : public PrinterTypeStub {
public:
    // The fake gives the PPD back with one Release in its destructor instead of deleting it.
    // Copying is ruled out because two fakes with the same pointer would release it twice.
    FakePrinterType() : ppd_(new HvObject<PageSizePPD>()) {}
    ~FakePrinterType() { ppd_->Release(); }
    FakePrinterType(const FakePrinterType&) = delete;
    FakePrinterType& operator=(const FakePrinterType&) = delete;

    PageSizePPD& ppd() { return *ppd_; }
    // Adds no reference, so the pointer is good only while something else keeps the PPD alive.
    IHvPPDInfo* ppd_pointer() { return ppd_; }

    // A key that the test has not filled in is answered with an empty string or zero, just as the
    // stub would.
    std::map<std::wstring, std::wstring> media_texts, page_size_texts;
    std::map<std::wstring, std::wstring> media_classes;
    std::map<std::wstring, double> media_weights;
    std::map<std::pair<std::wstring, std::wstring>, std::wstring> page_size_info, media_info;
    std::map<std::wstring, int32_t> leading_edges;
    std::vector<std::wstring> staple_keywords, staple_texts, page_size_choices;

    std::wstring get_media_type_text(const std::wstring& m) override {
        return find(media_texts, m);
    }
    std::wstring get_page_size_text(const std::wstring& p) override {
        return find(page_size_texts, p);
    }
    InterfacePtr<IHvPPDInfo> get_ppd_info() override { return InterfacePtr<IHvPPDInfo>(ppd_); }
    std::wstring get_media_class(const std::wstring& m) override { return find(media_classes, m); }
    double get_media_weight(const std::wstring& m) override { return find(media_weights, m); }
    std::wstring get_page_size_info(const std::wstring& p, const std::wstring& key) override {
        return find(page_size_info, {p, key});
    }
    std::wstring get_media_type_info(const std::wstring& m, const std::wstring& key) override {
        return find(media_info, {m, key});
    }
    int32_t get_leading_edge(const std::wstring& p) override { return find(leading_edges, p); }
    void get_staple_locations(const std::wstring&, const std::wstring&,
                              std::vector<std::wstring>& keywords,
                              std::vector<std::wstring>& texts) override {
        keywords = staple_keywords;
        texts = staple_texts;
    }
    void get_page_size_choices(double, double, std::vector<std::wstring>& texts,
                               const std::wstring&) override {
        texts = page_size_choices;
    }

private:
    // Looks up without operator[], which would insert the missing key and needs a non-const map. A
    // miss gives a value-initialized result: an empty string, 0.0 or 0.
    template <class Map>
    static typename Map::mapped_type find(const Map& map, const typename Map::key_type& key) {
        const auto it = map.find(key);
        return it != map.end() ? it->second : typename Map::mapped_type();
    }

    HvObject<PageSizePPD>* ppd_;
};

// The fake as the one loaded printer type, "Test Press".
class ScopedPrinterType : public IPrinterTypeRegistry {
public:
    // The fake is built before this body runs and destroyed after the destructor's body, so it is
    // complete for as long as the holder is registered. The destructor sets null and restores no
    // earlier registry, so holders must not be nested.
    ScopedPrinterType() { set_printer_type_registry(this); }
    ~ScopedPrinterType() { set_printer_type_registry(nullptr); }
    // Compares with the device name, so "Test Press" is found while "TestPress", the answer of
    // get_name, gives null. The holder keeps ownership of the result.
    IPrinterTypeAccess* find_printer_type(const std::wstring& name) override {
        return name == type.get_device_name() ? &type : nullptr;
    }
    // Appends without clearing, so names already in the vector stay.
    void list_printer_type_names(std::vector<std::wstring>& names) override {
        names.push_back(type.get_device_name());
    }
    FakePrinterType type;
};

} // namespace job_test
