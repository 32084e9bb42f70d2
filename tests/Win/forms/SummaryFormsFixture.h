#pragma once
// What the summary sheet's tests share: the printers' fixture (a PPD of
// three trays "Tray1", "Manual", "Tray2"; media Plain and Commercial;
// sizes Letter and A4; a scripted plug-in), input-method types of a hot
// folder and a spooler, the built summary templates in the program folder,
// local time in UTC, and golden files beside the tests.

#include "jobinput/FakeInputMethods.h"
#include "printers/PrinterFixture.h"

#include "support/BuildTree.h"
#include "support/ByteDiff.h"
#include "support/FileContents.h"
#include "support/ScopedEnvironment.h"

#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

namespace forms_test {

// The three trays with duplexing, which the manual feed forbids.
inline const std::string duplex_ppd = std::string(printer_test::three_tray_ppd) +
                                      "*Duplex None/Off: \"d0\"\n"
                                      "*Duplex DuplexNoTumble/Long Edge: \"d1\"\n"
                                      "*Duplex DuplexTumble/Short Edge: \"d2\"\n"
                                      "*UIConstraints: *Duplex DuplexNoTumble *InputSlot Manual\n"
                                      "*UIConstraints: *Duplex DuplexTumble *InputSlot Manual\n";

class SummaryFormsFixture : public printer_test::PrinterFixture {
protected:
    SummaryFormsFixture() {
        tzset();
        std::filesystem::copy(test_support::built_program_folder() / "SummaryTemplates",
                              program / "SummaryTemplates");
        hot_folder_type = register_fake_type(L"Hot", {{3, 1}}, input_script, L"/in");
        spooler_type = register_fake_type(L"Spool", {{4, 1}}, input_script, L"/spool");
    }
    ~SummaryFormsFixture() override { unload_input_method_types(); }

    // A new input method of the type with the folder as its description.
    std::unique_ptr<InputMethod> input_method(InputMethodType* type, const std::wstring& name) {
        std::unique_ptr<InputMethod> method(type->create_input_method());
        method->set_name(name);
        return method;
    }

    // The golden file, compared byte for byte; the first difference shown.
    static void expect_golden(const std::string& name, const std::string& actual) {
        const std::filesystem::path path = std::filesystem::path(VARONYX_FORMS_GOLDEN) / name;
        const std::string expected = test_support::read_file(path);
        EXPECT_EQ(test_support::first_difference(expected, actual), "") << name;
    }

    test_support::ScopedEnvironment utc{"TZ", "UTC"};
    std::shared_ptr<FakeInputScript> input_script = std::make_shared<FakeInputScript>();
    InputMethodType* hot_folder_type = nullptr;
    InputMethodType* spooler_type = nullptr;
};

} // namespace forms_test
