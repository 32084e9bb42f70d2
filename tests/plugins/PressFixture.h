#pragma once
// What the virtual press tests share: the press plug-in loaded from a test's
// program folder through the real loader, a press of a model with its page
// output, and the press's TIFF files and journal read back.

#include "PressSettings.h"

#include "core/AppObjConstructor.h"
#include "core/PluginRegistry.h"
#include "core/contract/IHvPageOutput.h"
#include "core/contract/IHvPrinter.h"
#include "foundation/HvObject.h"
#include "foundation/MemArchive.h"
#include "printers/PrinterTypes.h"
#include "support/FakeJobInfo.h"
#include "support/FileContents.h"
#include "support/LogFixture.h"
#include "support/MemArchiveCopy.h"
#include "support/ProgramFolder.h"
#include "support/TiffImage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace press_test {

namespace fs = std::filesystem;

using test_support::read_tiff;
using test_support::TiffImage;

// The calls of the journal, without their times.
inline std::vector<std::string> journal_calls(const fs::path& folder) {
    std::vector<std::string> calls;
    std::istringstream lines(test_support::read_file(folder / "journal.txt"));
    for (std::string line; std::getline(lines, line);)
        calls.push_back(line.substr(line.find('\t') + 1));
    return calls;
}

class PressFixture : public ::testing::Test {
protected:
    PressFixture() {
        EXPECT_TRUE(test_support::open_english_catalogue());
        fs::create_directories(program / "Plugins");
        for (const char* file : {"VirtualPress.hvp", "DUD11x0.ppd", "RedoRudar12.ppd"})
            fs::copy_file(fs::path(VARONYX_PLUGIN_DIR) / file, program / "Plugins" / file);
        std::vector<std::wstring> errors;
        EXPECT_TRUE(PluginRegistry::instance().load_folder(RIPAppObjConstructor::instance(),
                                                           L"ENGLISH", errors));
        EXPECT_TRUE(errors.empty());
    }
    ~PressFixture() override {
        // Every reference goes before the plug-in's code does.
        output.release();
        printer.release();
        unload_printer_types();
        PluginRegistry::instance().unload_all();
    }

    // Loads the types for a build of model and makes a press of the first.
    PrinterType& press_of(const char* model, const wchar_t* device_name) {
        load_printer_types(model);
        PrinterType* type = find_printer_type(device_name);
        EXPECT_NE(type, nullptr);
        printer = InterfacePtr<IHvPrinter>(type->get_type_object().CreatePrinter(nullptr), false);
        EXPECT_TRUE(printer);
        output = printer.query<IHvPageOutput>();
        return *type;
    }
    void set_settings(const virtual_press::Settings& settings) {
        MemArchive written;
        virtual_press::write_settings(written, settings);
        MemArchive archive = test_support::reading_copy(written);
        printer->LoadSettings(archive);
    }
    std::pair<int32_t, std::wstring> status() {
        wchar_t text[256] = L"untouched";
        const int32_t code = printer->GetStatus(text, 256);
        return {code, text};
    }
    // An idle press's answer: ready, naming where the proofs of the press
    // of that type go.
    std::pair<int32_t, std::wstring> ready_status(const char* type_name) {
        return {0, L"Ready; its proofs go to " + (program / "Press Output" / type_name).wstring() +
                       L"."};
    }
    int32_t begin_job(int32_t id) {
        InterfacePtr<HvObject<test_support::FakeJobInfo>> job(
            new HvObject<test_support::FakeJobInfo>(), false);
        job->job_id = id;
        return output->BeginJob(job.get(), L"Tray1");
    }
    test_support::ScopedProgramFolder program;
    fs::path dud_output = program / "Press Output" / "DUD11x0";
    InterfacePtr<IHvPrinter> printer;
    InterfacePtr<IHvPageOutput> output;
};

} // namespace press_test
