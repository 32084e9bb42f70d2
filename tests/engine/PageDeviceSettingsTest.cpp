// What the PostScript asked of its page device, taken into a job's settings
// before its raster back end is built.

#include "engine/PageDeviceSettings.h"
#include "foundation/HvObject.h"
#include "foundation/TextCatalogue.h"
#include "rip/marks/MarkFakes.h"
#include "support/EngineTestBed.h"
#include "support/FakePrinterType.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using marks_test::FakePageDevice;

class PageDeviceSettingsTest : public test_support::EngineFixture {
protected:
    PageDeviceSettingsTest() {
        types.add(test_support::make_proof_press());
        types.add(test_support::make_simple_press());
    }

    test_support::FakePrinterTypes types;
};

TEST_F(PageDeviceSettingsTest, ThePageDevicesValuesBecomeTheJobsSettings) {
    struct Case {
        const char* name;
        std::function<void(FakePageDevice&, Job&)> arrange;
        std::function<void(const Job&)> check;
        std::vector<std::wstring> notes;
        std::vector<std::wstring> error_lines;
    };
    const Case cases[] = {
        {"the job's own type and size", [](FakePageDevice&, Job&) {},
         [](const Job& job) {
             EXPECT_EQ(job.settings.printer_type_name, L"Proof Press 1");
             EXPECT_EQ(job.settings.page_size, L"Letter");
             EXPECT_EQ(job.rip_kind, 4);
         },
         {}, {}},
        {"a printer type that does not exist", [](FakePageDevice& d, Job&) {
             d.device_name = "No Such Press";
             d.width = 595;
             d.height = 842;
         },
         [](const Job& job) {
             EXPECT_EQ(job.settings.printer_type_name, L"Proof Press 1");
             EXPECT_EQ(job.settings.page_size, L"A4");
         },
         {format_text2(885, L"A4", L"Letter")}, {L"PostScript code requested invalid printer type"}},
        {"another printer type", [](FakePageDevice& d, Job&) { d.device_name = "Simple Press"; },
         [](const Job& job) {
             EXPECT_EQ(job.settings.printer_type_name, L"Simple Press");
             EXPECT_EQ(job.settings.page_size, L"Letter");
         },
         {format_text2(885, L"Letter", L"A4")}, {L"PostScript code changed the printer type"}},
        {"high anti-aliasing", [](FakePageDevice& d, Job&) {
             d.anti_alias_level = 2;
             d.resolution_x = d.resolution_y = 1800;
         },
         [](const Job& job) {
             EXPECT_EQ(job.settings.anti_aliasing, 3);
             EXPECT_EQ(job.settings.resolution_x, 600);
             EXPECT_EQ(job.settings.resolution_y, 600);
         },
         {}, {}},
        {"grey on a separated document", [](FakePageDevice& d, Job&) {
             d.colour_model = "DeviceGray";
             d.pre_separated = true;
         },
         [](const Job& job) { EXPECT_EQ(job.rip_kind, 4); }, {}, {}},
        {"grey on a composite document", [](FakePageDevice& d, Job&) { d.colour_model = "DeviceGray"; },
         [](const Job& job) { EXPECT_EQ(job.rip_kind, 1); }, {}, {}},
        {"RGB", [](FakePageDevice& d, Job&) { d.colour_model = "DeviceRGB"; },
         [](const Job& job) { EXPECT_EQ(job.rip_kind, 2); }, {}, {}},
        {"another colour model", [](FakePageDevice& d, Job& job) {
             d.colour_model = "DeviceN";
             job.rip_kind = 2;
         },
         [](const Job& job) { EXPECT_EQ(job.rip_kind, 2); }, {}, {}},
        {"duplex with tumble", [](FakePageDevice& d, Job&) { d.duplex = d.tumble = true; },
         [](const Job& job) { EXPECT_EQ(job.settings.duplexing, 2); }, {}, {}},
        {"duplex", [](FakePageDevice& d, Job& job) {
             d.duplex = true;
             job.settings.duplexing = 2;
         },
         [](const Job& job) { EXPECT_EQ(job.settings.duplexing, 1); }, {}, {}},
        {"a separated document on both sides", [](FakePageDevice& d, Job& job) {
             d.pre_separated = true;
             d.duplex = true;
             job.settings.duplexing = 1;
         },
         [](const Job& job) { EXPECT_EQ(job.settings.duplexing, 0); }, {L"@472"}, {}},
        {"staples dual landscape", [](FakePageDevice& d, Job&) {
             d.staple = 2;
             d.staple_position = "DualLandscape";
         },
         [](const Job& job) { EXPECT_EQ(job.settings.stapling, 3); }, {}, {}},
        {"staples at an unknown position", [](FakePageDevice& d, Job& job) {
             d.staple = 2;
             d.staple_position = "Centre";
             job.settings.stapling = 1;
         },
         [](const Job& job) { EXPECT_EQ(job.settings.stapling, 0); }, {}, {}},
        {"copies of a user's job stay", [](FakePageDevice& d, Job&) { d.copies = 4; },
         [](const Job& job) { EXPECT_EQ(job.settings.copies, 1); }, {}, {}},
        {"copies of an input method's job", [](FakePageDevice& d, Job& job) {
             d.copies = 4;
             job.input_id = 3;
         },
         [](const Job& job) { EXPECT_EQ(job.settings.copies, 4); }, {}, {}},
        {"an output bin", [](FakePageDevice& d, Job&) { d.output_bin = "Upper"; },
         [](const Job& job) { EXPECT_EQ(job.settings.output_bin, L"Upper"); }, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InterfacePtr<HvObject<FakePageDevice>> device(new HvObject<FakePageDevice>(), false);
        device->device_name = "Proof Press 1";
        Job job(JobSettings(), 0, Job::source_other, L"/in/job.ps");
        job.settings.set_printer_type_name(L"Proof Press 1");
        job.settings.set_page_size(L"Letter");
        c.arrange(*device.get(), job);
        const std::wstring duplex_before = job.settings.get_duplexing_text();
        IPrinterTypeAccess* type = take_page_device_settings(job, *device.get());
        EXPECT_EQ(type, find_loaded_printer_type(job.settings.printer_type_name));
        c.check(job);
        std::vector<std::wstring> notes = c.notes;
        for (std::wstring& note : notes)
            if (note == L"@472")
                note = format_text2(472, duplex_before, job.settings.get_duplexing_text());
        EXPECT_EQ(job.notes, notes);
        for (const std::wstring& line : c.error_lines)
            log.expect_error_line(line);
    }
}

TEST_F(PageDeviceSettingsTest, SeparationsComeFromTheDocumentOrTheRequest) {
    InterfacePtr<HvObject<FakePageDevice>> device(new HvObject<FakePageDevice>(), false);
    EXPECT_FALSE(page_device_separations(*device.get()));
    device->pre_separated = true;
    EXPECT_TRUE(page_device_separations(*device.get()));
}

} // namespace
