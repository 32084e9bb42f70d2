#pragma once
// What the page-mark tests hand the page setups in place of the interpreter
// and the host objects not built here: a page device of plain fields, a
// printer type with a table of page sizes, an interpreter that records the
// PostScript it is given, and an EPS reader answering from a table of facts.
// One thread, like the tests. Create the interface objects as HvObject<...>.

#include "core/contract/IHvPSPageDevice.h"
#include "core/contract/IHvPSPrinterTypeInfo.h"
#include "core/contract/IHvPostScriptRIP.h"
#include "foundation/HvObject.h"
#include "foundation/osl_exception.h"
#include "rip/marks/EpsFacts.h"

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace marks_test {

// A US Letter page in CMYK; every other value neutral.
class FakePageDevice : public IHvPSPageDevice {
public:
    double width = 612;
    double height = 792;
    double media_weight = 0;
    std::string media_class;
    int32_t leading_edge = 0;
    int32_t media_position = -1;
    std::string device_name;
    std::string colour_model = "DeviceCMYK";
    std::string colour_path;
    std::string colour_adjustment;
    bool recombine = false;
    bool pre_separated = false;
    int32_t anti_alias_level = 0;
    double resolution_x = 600;
    double resolution_y = 600;
    bool duplex = false;
    bool tumble = false;
    std::string output_bin;
    int32_t copies = 1;
    int32_t staple = 0;
    std::string staple_position;
    std::string cmyk_scale;
    std::string grey_scale;
    bool print_slug = false;
    int32_t slug_contents = 0xFFFF;
    int32_t placement_code = 211;
    bool approved = true;
    int32_t rotation = 0;
    int32_t mark_position = 7;
    // Set to make the slug's first page-device question fail.
    bool fail_slug_contents = false;

    void* find_interface(const char* const& name) {
        if (is_unknown_interface(name) || names_interface(name, IHvPSPageDevice::interface_name))
            return static_cast<IHvPSPageDevice*>(this);
        return nullptr;
    }

    double GetPageWidth() override { return width; }
    double GetPageHeight() override { return height; }
    double GetMediaWeight() override { return media_weight; }
    const char* GetMediaClass() override { return media_class.c_str(); }
    int32_t GetLeadingEdge() override { return leading_edge; }
    bool IsManualFeed() override { return false; }
    bool IsNoInputSlot() override { return false; }
    int32_t GetInputSlotIndex() override { return -1; }
    int32_t GetMediaPosition() override { return media_position; }
    double GetResolutionX() override { return resolution_x; }
    double GetResolutionY() override { return resolution_y; }
    bool IsDuplex() override { return duplex; }
    bool IsTumble() override { return tumble; }
    const char* GetDeviceName() override { return device_name.c_str(); }
    const char* GetOutputBin() override { return output_bin.c_str(); }
    int32_t GetCopies() override { return copies; }
    bool GetCollate() override { return false; }
    bool GetReverseOrder() override { return false; }
    const char* GetProcessColorModel() override { return colour_model.c_str(); }
    bool GetValue20() override { return false; }
    int32_t GetList21Count() override { return 0; }
    const char* GetList21Item(int32_t) override { return ""; }
    int32_t GetSeparationCount() override { return 0; }
    const char* GetSeparationName(int32_t) override { return ""; }
    int32_t GetValue25() override { return 0; }
    const char* GetColorPath() override { return colour_path.c_str(); }
    const char* GetColorTargetAdjustment() override { return colour_adjustment.c_str(); }
    const char* GetTargetProfile() override { return ""; }
    const char* GetValue29() override { return ""; }
    const char* GetPaperProfile() override { return ""; }
    const char* GetCMYKSourceProfile() override { return ""; }
    const char* GetValue32() override { return ""; }
    const char* GetColorTargetAdjustment2() override { return colour_adjustment.c_str(); }
    const char* GetRGBSpaceKey() override { return ""; }
    bool GetValue35() override { return false; }
    const char* GetRenderingIntent() override { return ""; }
    bool IsPreSeparated() override { return pre_separated; }
    bool GetValue38() override { return false; }
    bool GetValue39() override { return false; }
    bool GetValue40() override { return false; }
    int32_t GetAntiAliasingLevel() override { return anti_alias_level; }
    int32_t GetValue42() override { return 0; }
    bool GetValue43() override { return false; }
    bool GetValue44() override { return false; }
    bool GetRecombineSeparations() override { return recombine; }
    bool GetValue46() override { return false; }
    const char* GetCMYKControlScale() override { return cmyk_scale.c_str(); }
    const char* GetGrayControlScale() override { return grey_scale.c_str(); }
    bool GetPrintJobSlug() override { return print_slug; }
    int32_t GetJobSlugContents() override {
        if (fail_slug_contents)
            throw std::runtime_error("page device gone");
        return slug_contents;
    }
    int32_t GetPlacementCode() override { return placement_code; }
    bool GetApprovedColorSettings() override { return approved; }
    int32_t GetRotation() override { return rotation; }
    int32_t GetMarkPosition() override { return mark_position; }
    bool GetValue55() override { return false; }
    bool GetValue56() override { return false; }
    int32_t GetStaple() override { return staple; }
    const char* GetStaplePosition() override { return staple_position.c_str(); }
    int32_t GetValue59() override { return 0; }
    int32_t GetValue60() override { return 0; }
};

// A printer type whose page sizes and hardware margins the test gives, in
// points; it answers in inches as the interpreter's type views do.
class FakeTypeInfo : public IHvPSPrinterTypeInfo {
public:
    struct PageSize {
        double width, height;
        double printable_width, printable_height;
        double left_margin, top_margin;
        bool long_edge_feed;
    };
    std::vector<PageSize> page_sizes;
    // Left, bottom, right and top margins of a custom page.
    double hw_left = 0, hw_bottom = 0, hw_right = 0, hw_top = 0;
    int32_t custom_calls = 0;

    void* find_interface(const char* const& name) {
        if (is_unknown_interface(name) ||
            names_interface(name, IHvPSPrinterTypeInfo::interface_name))
            return static_cast<IHvPSPrinterTypeInfo*>(this);
        return nullptr;
    }

    const char* GetDeviceName() override { return "Proof Press 1"; }
    const char* GetProduct() override { return ""; }
    const char* GetProductTag() override { return ""; }
    int32_t GetResolutionCount() override { return 0; }
    void GetResolution(int32_t, double*, double*) override {}
    int32_t GetPageSizeCount() override { return static_cast<int32_t>(page_sizes.size()); }
    int32_t GetPageSizeCount2() override { return GetPageSizeCount(); }
    int32_t GetPageSizeCount3() override { return GetPageSizeCount(); }
    int32_t Identity1(int32_t value) override { return value; }
    int32_t Identity2(int32_t value) override { return value; }
    void GetPageSizeInfo(int32_t index, double* width, double* height, double* imageable_width,
                         double* imageable_height, double* left_margin, double* top_margin,
                         bool* long_edge_feed, bool* reversed_feed, void*) override {
        const PageSize& p = page_sizes.at(static_cast<size_t>(index));
        set(width, p.width / 72);
        set(height, p.height / 72);
        set(imageable_width, p.printable_width / 72);
        set(imageable_height, p.printable_height / 72);
        set(left_margin, p.left_margin / 72);
        set(top_margin, p.top_margin / 72);
        set(long_edge_feed, p.long_edge_feed);
        set(reversed_feed, false);
    }
    void GetCustomPageSizeInfo(double width, double height, int32_t, double* imageable_width,
                               double* imageable_height, double* left_margin, double* top_margin,
                               bool* long_edge_feed, bool* reversed_feed) override {
        ++custom_calls;
        set(imageable_width, width - (hw_left + hw_right) / 72);
        set(imageable_height, height - (hw_bottom + hw_top) / 72);
        set(left_margin, hw_left / 72);
        set(top_margin, hw_top / 72);
        set(long_edge_feed, false);
        set(reversed_feed, false);
    }
    int32_t GetMediaClassCount() override { return 0; }
    const char* GetMediaClass(int32_t) override { return ""; }
    bool HasCMYK() override { return true; }
    bool HasGray() override { return true; }
    bool Reserved1() override { return false; }
    int32_t GetInputSlotCount() override { return 0; }
    int32_t GetOutputBinCount() override { return 0; }
    bool Negate(bool value) override { return !value; }

private:
    template <class T>
    static void set(T* out, T value) {
        if (out != nullptr)
            *out = value;
    }
};

// Letter with 18 points left, 12 points top and 24 points bottom margin:
// 576 by 756 points printable.
inline void add_letter(FakeTypeInfo& type) {
    type.page_sizes.push_back({612, 792, 576, 756, 18, 12, false});
}

// The interpreter as the page setups' sink: keeps every text it is given.
class RecordingInterpreter : public IHvPostScriptRIP {
public:
    std::vector<std::string> texts;

    void* find_interface(const char* const& name) {
        if (is_unknown_interface(name) || names_interface(name, IHvPostScriptRIP::interface_name))
            return static_cast<IHvPostScriptRIP*>(this);
        return nullptr;
    }

    bool Initialize(int32_t, IHvPSMemory*, IHvPSPrinterList*, IHvPSTextOut*,
                    IHvPSCommand*) override {
        return true;
    }
    IHvPSPageDevice* GetPageDevice() override { return nullptr; }
    bool StartJob(IHvUnknown*, int32_t, IHvUnknown*, IHvUnknown*, IHvPSColor*,
                  IHvUnknown*) override {
        return true;
    }
    bool Execute(const char* text, int32_t length) override {
        texts.emplace_back(text, static_cast<size_t>(length));
        return true;
    }
    void EndInput() override {}
    void Interrupt() override {}
    bool EndJob() override { return true; }
    void Shutdown() override {}
};

// Answers the facts the test lists for a file name; any other file cannot be
// opened. Installed as the process's EPS reader while it lives.
class FakeEpsReader : public IEpsFactsReader {
public:
    std::map<std::wstring, EpsFacts> files;
    std::vector<std::wstring> paths_read;

    FakeEpsReader() { set_eps_facts_reader(this); }
    ~FakeEpsReader() { set_eps_facts_reader(nullptr); }
    FakeEpsReader(const FakeEpsReader&) = delete;
    FakeEpsReader& operator=(const FakeEpsReader&) = delete;

    EpsFacts read_eps_facts(const std::wstring& path) override {
        paths_read.push_back(path);
        const auto found = files.find(path.substr(path.find_last_of(L'/') + 1));
        if (found == files.end())
            throw osl_runtime_error(L"cannot open " + path);
        return found->second;
    }
};

inline EpsFacts eps(double llx, double lly, double urx, double ury, std::string title) {
    return EpsFacts{true, llx, lly, urx, ury, std::move(title)};
}

} // namespace marks_test
