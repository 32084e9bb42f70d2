#pragma once
// What the printer and printer-list tests share: a printer plug-in instance
// whose answers the test sets and which notes the calls it gets, a type
// object that makes such instances, and a fixture with a PPD of three trays
// ("Tray1", "Manual", "Tray2"; default media "Plain", default size "Letter"),
// the preferences (printer ids come from their counter), a system log whose
// error lines the test reads, and the type registered.

#include "PrinterTypeFixture.h"

#include "core/HalvionPrefs.h"
#include "core/PressModel.h"
#include "core/ScopedSystemLog.h"
#include "core/contract/IHvPrinter.h"
#include "core/contract/IHvPrinterConfig.h"
#include "core/contract/IHvPrinterUI.h"
#include "foundation/ArchiveValues.h"
#include "foundation/HvObject.h"
#include "printers/Printer.h"
#include "printers/PrinterTypes.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace printer_test {

// What a scripted plug-in instance was told, in order, one text per call.
struct PluginCalls {
    std::mutex mutex;
    std::vector<std::wstring> calls;
    void note(std::wstring call) {
        std::lock_guard lock(mutex);
        calls.push_back(std::move(call));
    }
    std::vector<std::wstring> take() {
        std::lock_guard lock(mutex);
        return std::exchange(calls, {});
    }
};

// How the instances a ScriptedPrinterType makes behave.
struct PluginScript {
    bool configured = true;
    bool with_config = true;
    bool with_ui = false;
    int32_t ui_answer = 0;
    int32_t status_code = 0;
    std::wstring status_text = L"Idle";
    // What SaveSettings writes after nothing: a text, so that a round trip shows.
    std::wstring settings = L"press settings";
    // Called inside SaveSettings, for a save that stops half-way.
    std::function<void()> on_save;
    // What GetFeature answers; 0 for ids not named.
    std::map<int32_t, int32_t> features;
    // The slots GetAlignmentInfo says cannot be aligned.
    std::vector<std::wstring> unalignable;
};

class ScriptedPrinter : public IHvPrinter, public IHvPrinterConfig, public IHvPrinterUI {
public:
    ScriptedPrinter(const PluginScript& script, PluginCalls& calls)
        : script_(script), calls_(calls) {}

    void* find_interface(const char* const& name) {
        if (is_unknown_interface(name) || names_interface(name, IHvPrinter::interface_name))
            return static_cast<IHvPrinter*>(this);
        if (script_.with_config && names_interface(name, IHvPrinterConfig::interface_name))
            return static_cast<IHvPrinterConfig*>(this);
        if (script_.with_ui && names_interface(name, IHvPrinterUI::interface_name))
            return static_cast<IHvPrinterUI*>(this);
        return nullptr;
    }

    std::wstring loaded_settings;

    void GetName(wchar_t* b, int32_t n) override { copy(L"Scripted Printer", b, n); }
    void GetTypeName(wchar_t* b, int32_t n) override { copy(L"Scripted Type", b, n); }
    void GetModelName(wchar_t* b, int32_t n) override { copy(L"Scripted Model", b, n); }
    int32_t GetFeature(int32_t id) override {
        const auto found = script_.features.find(id);
        return found != script_.features.end() ? found->second : 0;
    }
    void SaveSettings(IHvArchive& archive) override {
        if (script_.on_save)
            script_.on_save();
        archive << script_.settings;
    }
    void LoadSettings(IHvArchive& archive) override {
        archive >> loaded_settings;
        calls_.note(L"load " + loaded_settings);
    }
    bool IsConfigured() override { return script_.configured; }
    int32_t IsBusy() override { return 0; }
    int32_t GetStatus(wchar_t* b, int32_t n) override {
        copy(script_.status_text, b, n);
        return script_.status_code;
    }
    int32_t GetJobStatus(int32_t, int32_t*) override { return 0; }
    int32_t StopJob(int32_t, int32_t*) override { return 3; }
    void Reserved2() override {}
    void Reset() override { calls_.note(L"reset"); }
    void Stop(int32_t) override {}
    void SetTimeout(int32_t seconds) override {
        calls_.note(L"timeout " + std::to_wstring(seconds));
    }

    void Reserved1() override {}
    void GetAlignmentInfo(const wchar_t* slot, wchar_t*, int32_t, bool*, wchar_t*, int32_t, bool*,
                          bool*, bool*, bool* can_align) override {
        if (std::find(script_.unalignable.begin(), script_.unalignable.end(), slot) !=
            script_.unalignable.end())
            *can_align = false;
    }
    bool SetPageAlignment(const wchar_t* tray, const wchar_t* media, const wchar_t* size,
                          int32_t fx, int32_t fy, int32_t bx, int32_t by, int32_t stamp) override {
        calls_.note(std::wstring(L"align ") + tray + L"/" + media + L"/" + size + L" " +
                    std::to_wstring(fx) + L"," + std::to_wstring(fy) + L"," + std::to_wstring(bx) +
                    L"," + std::to_wstring(by) + L" @" + std::to_wstring(stamp));
        return true;
    }

    int32_t ShowSettingsDialog(HvWindow) override {
        calls_.note(L"plug-in dialog");
        return script_.ui_answer;
    }

protected:
    ~ScriptedPrinter() = default;

private:
    static void copy(const std::wstring& text, wchar_t* buffer, int32_t capacity) {
        const size_t n = std::min(text.size(), size_t(capacity - 1));
        std::copy_n(text.c_str(), n, buffer);
        buffer[n] = L'\0';
    }

    const PluginScript& script_;
    PluginCalls& calls_;
};

// A type object whose CreatePrinter makes scripted instances, or none while
// refuse is set.
class ScriptedPrinterType : public ScriptedType {
public:
    PluginScript script;
    PluginCalls calls;
    bool refuse = false;
    int created = 0;

    IHvPrinter* CreatePrinter(IHvUnknown* info) override {
        if (refuse)
            return nullptr;
        ++created;
        // The host gives its reference up after the call: a plug-in keeping
        // the object would add its own.
        EXPECT_NE(info, nullptr);
        return new HvObject<ScriptedPrinter>(script, calls);
    }

protected:
    ~ScriptedPrinterType() = default;
};

using ScriptedPrinterTypeObject = HvObject<ScriptedPrinterType>;

// Three trays, whose codes set the media positions 1, 0 and 2; two media
// types.
inline const char* three_tray_ppd =
    "*% Device Name: Test Press\n"
    "*% PPD Version: 1.0\n"
    "*DefaultInputSlot: Tray1\n"
    "*InputSlot Tray1/Tray 1: \"<</MediaPosition 1>> setpagedevice\"\n"
    "*InputSlot Manual/Manual: \"<</ManualFeed true /MediaPosition 0>> setpagedevice\"\n"
    "*InputSlot Tray2/Tray 2: \"<</MediaPosition 2>> setpagedevice\"\n"
    "*DefaultMediaType: Plain\n"
    "*MediaType Plain/Plain Paper: \"p\"\n"
    "*MediaType Commercial/Commercial: \"c\"\n"
    "*DefaultPageSize: Letter\n"
    "*PageSize Letter/Letter: \"l\"\n"
    "*PageSize A4/A4: \"a\"\n";

class PrinterFixture : public PrinterTypeFixture {
protected:
    PrinterFixture() {
        prefs.initialize(nullptr);
        write_ppd("TestPress.ppd", three_tray_ppd);
        type_object =
            InterfacePtr<ScriptedPrinterTypeObject>(new ScriptedPrinterTypeObject(), false);
        type_object->name = L"TestPress";
        type_object->description = L"";
        load_types();
    }

    // Registers the type (again, after unload_printer_types).
    void load_types() {
        load_printer_types("", {InterfacePtr<IHvPrinterType>(type_object.get())});
        type = find_printer_type(L"Test Press");
        ASSERT_NE(type, nullptr);
    }

    PluginScript& script() { return type_object->script; }
    std::vector<std::wstring> calls() { return type_object->calls.take(); }

    // The default alignments are the Didav's.
    const ScopedPressModel build{didav_dud_11x0_model()};
    test_support::ScopedRegistry registry;
    HalvionPrefs prefs;
    ScopedSystemLog log;
    InterfacePtr<ScriptedPrinterTypeObject> type_object;
    PrinterType* type = nullptr;
};

} // namespace printer_test
