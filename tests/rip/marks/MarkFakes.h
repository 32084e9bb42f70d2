#pragma once
// What the page-mark tests hand the page setups in place of the interpreter
// and the host objects not built here: a page device of plain fields
// (support/FakePageDevice.h), a printer type with a table of page sizes, an
// interpreter that records the PostScript it is given, and an EPS reader
// answering from a table of facts.
// One thread, like the tests. Create the interface objects as HvObject<...>.

#include "core/contract/IHvPSPrinterTypeInfo.h"
#include "core/contract/IHvPostScriptRIP.h"
#include "foundation/HvObject.h"
#include "foundation/osl_exception.h"
#include "rip/marks/EpsFacts.h"
#include "support/FakePageDevice.h"

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace marks_test {

using test_support::FakePageDevice;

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
