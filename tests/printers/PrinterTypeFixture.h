#pragma once
// What the printer-type tests share: a printer plug-in's type object whose
// answers the test sets (and which counts the questions it is asked), and a
// fixture with the English catalogue, a program folder whose "Plugins"
// folder holds the PPDs a test puts there, and the registry emptied again at
// the end.

#include "PPDFixture.h"

#include "core/contract/IHvPrinterType.h"
#include "foundation/HvObject.h"
#include "foundation/InterfacePtr.h"
#include "printers/PrinterTypes.h"
#include "support/FileContents.h"
#include "support/ProgramFolder.h"
#include "support/plugins/TestPlugins.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>

namespace printer_test {

class ScriptedType : public IHvPrinterType {
public:
    void* find_interface(const char* const& name) {
        return is_unknown_interface(name) || names_interface(name, interface_name) ? this : nullptr;
    }

    // Names the PPD: "Plugins/<name>.ppd".
    std::wstring name = L"DUD11x0";
    std::wstring description = L"DUD1100";
    // What GetModelStrings writes, byte for byte, cut only by the capacity
    // the host gives; no terminator is added when it fills the buffer.
    std::string model = "DUD11x0";
    std::map<int32_t, int32_t> features;

    int feature_questions = 0;
    int model_questions = 0;
    int32_t model_capacity_given = 0;
    int32_t second_capacity_given = 0;

    void GetName(wchar_t* buffer, int32_t capacity) override { copy(name, buffer, capacity); }
    void Reserved1() override {}
    void GetDescription(wchar_t* buffer, int32_t capacity) override {
        copy(description, buffer, capacity);
    }
    int32_t GetFeature(int32_t id) override {
        ++feature_questions;
        const auto found = features.find(id);
        return found != features.end() ? found->second : 0;
    }
    IHvPrinter* CreatePrinter(IHvUnknown*) override { return nullptr; }
    void GetModelStrings(char* model_buffer, int32_t model_capacity, char* second,
                         int32_t second_capacity) override {
        ++model_questions;
        model_capacity_given = model_capacity;
        second_capacity_given = second_capacity;
        const size_t n = std::min(model.size() + 1, size_t(model_capacity));
        std::copy_n(model.c_str(), n, model_buffer);
        second[0] = '\0';
    }
    IHvUnknown* GetCompression() override { return nullptr; }
    void GetText(int32_t, wchar_t* buffer, int32_t capacity) override {
        if (capacity > 0)
            buffer[0] = L'\0';
    }

protected:
    ~ScriptedType() = default;

private:
    static void copy(const std::wstring& text, wchar_t* buffer, int32_t capacity) {
        const size_t n = std::min(text.size(), size_t(capacity - 1));
        std::copy_n(text.c_str(), n, buffer);
        buffer[n] = L'\0';
    }
};

using ScriptedTypeObject = HvObject<ScriptedType>;

inline InterfacePtr<ScriptedTypeObject> scripted_type(const std::wstring& name = L"DUD11x0",
                                                      const std::wstring& description = L"DUD1100",
                                                      std::map<int32_t, int32_t> features = {}) {
    InterfacePtr<ScriptedTypeObject> type(new ScriptedTypeObject(), false);
    type->name = name;
    type->description = description;
    type->features = std::move(features);
    return type;
}

class PrinterTypeFixture : public ::testing::Test {
protected:
    PrinterTypeFixture() {
        EXPECT_TRUE(test_support::open_english_catalogue());
        std::filesystem::create_directories(plugins());
    }
    ~PrinterTypeFixture() override { unload_printer_types(); }

    std::filesystem::path plugins() const { return program / "Plugins"; }
    // One of our press models' PPDs, as the build ships it.
    void install_press_ppd(const std::string& file) {
        std::filesystem::copy_file(test_support::press_ppd_source(file), plugins() / file,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    void write_ppd(const std::string& file, const std::string& text) {
        test_support::write_file(plugins() / file, text);
    }
    // Registers the one type for every model, and answers it.
    PrinterType& load(const InterfacePtr<ScriptedTypeObject>& type) {
        load_printer_types("", {InterfacePtr<IHvPrinterType>(type.get())});
        std::vector<std::wstring> names;
        list_printer_type_names(names);
        EXPECT_EQ(names.size(), 1u);
        return *find_printer_type(names.front());
    }

    test_support::ScopedProgramFolder program;
};

} // namespace printer_test
