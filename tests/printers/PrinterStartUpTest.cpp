// The printer types in a real start-up of the core: the virtual press
// plug-in and our PPDs loaded through the real loader for each press model's
// build, and the job settings' option model working on a type of them.

#include "core/StartUpFixture.h"

#include "core/PressModel.h"
#include "foundation/TextCatalogue.h"
#include "jobinput/JobInputParts.h"
#include "jobs/JobDefaults.h"
#include "jobs/JobSettings.h"
#include "jobs/OptionModel.h"
#include "printers/PrinterList.h"
#include "printers/PrinterParts.h"
#include "printers/PrinterTypes.h"

#include <algorithm>

namespace {

namespace fs = std::filesystem;

class PrinterStartUpTest : public test_support::StartUpFixture {
protected:
    PrinterStartUpTest() {
        install_job_input_parts(core_parts());
        install_printer_parts(core_parts());
        install("every_type");
        for (const char* file : {"VirtualPress.hvp", "DUD11x0.ppd", "RedoRudar12.ppd"})
            fs::copy_file(fs::path(VARONYX_PLUGIN_DIR) / file, program / "Plugins" / file);
    }
    ~PrinterStartUpTest() override {
        core_shut_down();
        core_parts() = stand_in_core_parts();
    }

    // A first start: no list finds its file yet, none says so, and the
    // printer list makes its file as the others do.
    void expect_first_start_with_printers() {
        expect_first_start_lists();
        EXPECT_TRUE(fs::is_regular_file(platform::to_utf8(prefs.get_printer_list_file())));
    }

    std::vector<std::wstring> type_names() {
        std::vector<std::wstring> names;
        list_printer_type_names(names);
        return names;
    }
};

TEST_F(PrinterStartUpTest, EachBuildLoadsItsPressModelsTypeFromTheVirtualPress) {
    struct Case {
        const PressModel& build;
        std::wstring device_name;
    };
    const Case cases[] = {
        {didav_dud_11x0_model(), L"Didav DUD 11x0"},
        {reved_redorudar_12_model(), L"Reved RedoRudar 12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.build.printer_model);
        core_parts().printer_model = c.build.printer_model;
        ASSERT_EQ(start(), L"");
        if (&c == &cases[0])
            expect_first_start_with_printers(); // the second start finds the lists the first saved
        EXPECT_EQ(type_names(), std::vector<std::wstring>{c.device_name});
        PrinterType* type = find_printer_type(c.device_name);
        ASSERT_NE(type, nullptr);
        // Whole pages and pieces alike: the server prints without stored
        // pages where a job needs none.
        EXPECT_EQ(type->get_feature(HvSupportsHvPage), 1);
        EXPECT_EQ(type->get_feature(HvRequiresHvPage), 0);
        EXPECT_EQ(type->get_feature(HvSupportsLineByLine), 1);
        EXPECT_EQ(type->get_type_object().GetCompression(), nullptr);
        core_shut_down();
        EXPECT_TRUE(type_names().empty());
        EXPECT_EQ(find_printer_type(c.device_name), nullptr);
    }
}

TEST_F(PrinterStartUpTest, WithoutItsPPDsNoTypeLoadsAndStartUpStops) {
    fs::remove(program / "Plugins" / "DUD11x0.ppd");
    core_parts().printer_model = "DUD11x0";
    EXPECT_EQ(start(), get_text(498));
    EXPECT_TRUE(type_names().empty());
}

TEST_F(PrinterStartUpTest, TheOptionModelCascadesOverARealType) {
    const ScopedPressModel build(didav_dud_11x0_model());
    core_parts().printer_model = "DUD11x0";
    ASSERT_EQ(start(), L"");
    expect_first_start_with_printers();
    prefs.set_display_units(1);

    JobSettings settings;
    apply_job_defaults(prefs, settings, nullptr);
    EXPECT_EQ(settings.printer_type_name, L"Didav DUD 11x0");
    EXPECT_EQ(settings.media_type, L"NormalBond");
    EXPECT_EQ(settings.page_size, L"Letter");
    EXPECT_EQ(settings.resolution_x, 400);
    settings.set_input_slot(L"Tray1");
    settings.set_page_size(L"SRA3");

    OptionModel model;
    model.bind(nullptr, &settings);
    model.compute_states(false, false);
    model.refresh_texts();
    model.on_setting_changed(true);
    EXPECT_EQ(settings.page_size, L"Letter") << "tray 1 takes no SRA3";
    EXPECT_EQ(model.get_list_size(setting_kind::page_size), 7);
    EXPECT_EQ(model.get_choice_text(setting_kind::page_size, 0), L"Letter (8.50 x 11.00 in)");
    model.clear_changes();

    // The page picks tray 3 and transparencies, which it does not take.
    settings.set_input_slot(L"Tray3");
    settings.set_media(L"Transparency");
    model.on_setting_changed(false);
    EXPECT_NE(settings.media_type, L"Transparency");
    std::vector<std::wstring> media;
    for (int32_t i = 0; i < model.get_list_size(setting_kind::media_type); ++i)
        media.push_back(model.get_value(setting_kind::media_type, i));
    EXPECT_EQ(std::count(media.begin(), media.end(), L"Transparency"), 0);
    EXPECT_EQ(std::count(media.begin(), media.end(), L"DUDCover"), 0);
    EXPECT_EQ(media.size(), 7u);
    EXPECT_FALSE(model.changes().entries().empty()) << "the replaced media is reported";
}

// The printers made in one run are there at the next start, each with a
// virtual press of its own behind it, and so is the printing switch.
TEST_F(PrinterStartUpTest, PrintersMadeInOneRunAreThereAtTheNext) {
    const ScopedPressModel build(didav_dud_11x0_model());
    core_parts().printer_model = "DUD11x0";
    ASSERT_EQ(start(), L"");
    expect_first_start_with_printers();
    PrinterList* list = get_the_printer_list();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->get_printer_ids().empty());
    auto* printer = new Printer(*find_printer_type(L"Didav DUD 11x0"));
    printer->set_name(L"Proof Press");
    const int32_t id = printer->get_id();
    list->add(id, printer);
    list->set_printing_enabled(false);
    core_shut_down();
    EXPECT_EQ(get_the_printer_list(), nullptr);

    ASSERT_EQ(start(), L"");
    expect_error_lines({});
    list = get_the_printer_list();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->get_printer_ids(), std::vector<int32_t>{id});
    EXPECT_FALSE(list->get_printing_enabled());
    PrinterNames names;
    ASSERT_TRUE(list->get_printer_names(id, names));
    EXPECT_EQ(names.name, L"Proof Press");
    EXPECT_EQ(names.type_name, L"Didav DUD 11x0");
    std::unique_ptr<Printer> copy(list->get_copy(id));
    EXPECT_TRUE(copy->is_active()) << "the virtual press is configured";
    EXPECT_EQ(copy->get_slot_count(),
              find_printer_type(L"Didav DUD 11x0")->get_ppd_info()->GetInputSlotCount());
    EXPECT_TRUE(copy->get_page_output()) << "the press takes pages";
    EXPECT_GT(prefs.get_print_list_key(), id) << "new printers never take a stored id";
}

} // namespace
