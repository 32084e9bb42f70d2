// What the PostScript asked of its page device, taken into a job's settings
// before its raster back end is built.

#include "engine/PageDeviceSettings.h"
#include "core/StdPPDInfo.h"
#include "core/contract/IHvPPDInfo.h"
#include "engine/MediaSizeConversion.h"
#include "foundation/HvObject.h"
#include "foundation/TextCatalogue.h"
#include "printers/PPDReader.h"
#include "rip/marks/MarkFakes.h"
#include "support/EngineTestBed.h"
#include "support/FakePrinterType.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using marks_test::FakePageDevice;

// Looking a press up by name works here because the constructor has put two fake types into
// `types`, a member and so built anew for every test.
class PageDeviceSettingsTest : public test_support::EngineFixture {
protected:
    // Both are needed: the cases start on "Proof Press 1", and one of them has the page device ask
    // for "Simple Press" instead.
    PageDeviceSettingsTest() {
        types.add(test_support::make_proof_press());
        types.add(test_support::make_simple_press());
    }

    test_support::FakePrinterTypes types;
};

// Each case starts from the same Proof Press 1, Letter job, lets `arrange` change the device or
// the job, runs `take_page_device_settings` once, then compares settings, notes and error lines.
TEST_F(PageDeviceSettingsTest, ThePageDevicesValuesBecomeTheJobsSettings) {
    struct Case {
        const char* name;
        // Runs after the common starting values are set, so whatever it assigns wins over them.
        std::function<void(FakePageDevice&, Job&)> arrange;
        std::function<void(const Job&)> check;
        // The exact notes in order; an empty list means that the job must have none. "@472" stands
        // for a text that can be built only after the call.
        std::vector<std::wstring> notes;
        std::vector<std::wstring> error_lines;
    };
    const Case cases[] = {
        {"the job's own type and size",
         [](FakePageDevice&, Job&) {},
         [](const Job& job) {
             EXPECT_EQ(job.settings.printer_type_name, L"Proof Press 1");
             EXPECT_EQ(job.settings.page_size, L"Letter");
             // The untouched device leads to kind 4; the colour cases below are read against this
             // value.
             EXPECT_EQ(job.rip_kind, 4);
         },
         {},
         {}},
        {"a printer type that does not exist",
         [](FakePageDevice& d, Job&) {
             // A refused type does not stop the rest: 595 x 842 points is still taken as A4, and
             // note 885 gets the new size first and the replaced one second.
             d.device_name = "No Such Press";
             d.width = 595;
             d.height = 842;
         },
         [](const Job& job) {
             EXPECT_EQ(job.settings.printer_type_name, L"Proof Press 1");
             EXPECT_EQ(job.settings.page_size, L"A4");
         },
         {format_text2(885, L"A4", L"Letter")},
         {L"PostScript code requested invalid printer type"}},
        {"another printer type",
         [](FakePageDevice& d, Job&) { d.device_name = "Simple Press"; },
         [](const Job& job) {
             // The job began on Letter and ends on Letter, yet the note has A4 as the replaced
             // size: changing the type moved the size to A4 before the device's Letter was
             // applied.
             EXPECT_EQ(job.settings.printer_type_name, L"Simple Press");
             EXPECT_EQ(job.settings.page_size, L"Letter");
         },
         {format_text2(885, L"Letter", L"A4")},
         {L"PostScript code changed the printer type"}},
        {"high anti-aliasing",
         [](FakePageDevice& d, Job&) {
             // Level 2 becomes a factor of 3, and the resolution comes out divided by it: 1800 / 3
             // = 600 on both axes.
             d.anti_alias_level = 2;
             d.resolution_x = d.resolution_y = 1800;
         },
         [](const Job& job) {
             EXPECT_EQ(job.settings.anti_aliasing, 3);
             EXPECT_EQ(job.settings.resolution_x, 600);
             EXPECT_EQ(job.settings.resolution_y, 600);
         },
         {},
         {}},
        {"grey on a separated document",
         [](FakePageDevice& d, Job&) {
             // Pre-separation outranks the grey model: the kind is 4 here, where the same model on
             // a composite document gives 1.
             d.colour_model = "DeviceGray";
             d.pre_separated = true;
         },
         [](const Job& job) { EXPECT_EQ(job.rip_kind, 4); },
         {},
         {}},
        {"grey on a composite document",
         [](FakePageDevice& d, Job&) { d.colour_model = "DeviceGray"; },
         [](const Job& job) { EXPECT_EQ(job.rip_kind, 1); },
         {},
         {}},
        {"RGB",
         [](FakePageDevice& d, Job&) { d.colour_model = "DeviceRGB"; },
         [](const Job& job) { EXPECT_EQ(job.rip_kind, 2); },
         {},
         {}},
        {"another colour model",
         [](FakePageDevice& d, Job& job) {
             // A model that is neither grey nor RGB leaves the kind alone. Starting at 2 shows
             // that, since 4 is what the untouched device gives.
             d.colour_model = "DeviceN";
             job.rip_kind = 2;
         },
         [](const Job& job) { EXPECT_EQ(job.rip_kind, 2); },
         {},
         {}},
        {"duplex with tumble",
         [](FakePageDevice& d, Job&) { d.duplex = d.tumble = true; },
         [](const Job& job) { EXPECT_EQ(job.settings.duplexing, 2); },
         {},
         {}},
        {"duplex",
         [](FakePageDevice& d, Job& job) {
             // Starts at 2, the value for duplex with tumble, so that 1 proves the setting was
             // overwritten and not just kept.
             d.duplex = true;
             job.settings.duplexing = 2;
         },
         [](const Job& job) { EXPECT_EQ(job.settings.duplexing, 1); },
         {},
         {}},
        {"a separated document on both sides",
         [](FakePageDevice& d, Job& job) {
             // Separations force one-sided printing even though the device asks for duplex.
             // Because the job had 1 and ends with 0, the change is also noted.
             d.pre_separated = true;
             d.duplex = true;
             job.settings.duplexing = 1;
         },
         [](const Job& job) { EXPECT_EQ(job.settings.duplexing, 0); },
         {L"@472"},
         {}},
        {"staples dual landscape",
         [](FakePageDevice& d, Job&) {
             d.staple = 2;
             d.staple_position = "DualLandscape";
         },
         [](const Job& job) { EXPECT_EQ(job.settings.stapling, 3); },
         {},
         {}},
        {"staples at an unknown position",
         [](FakePageDevice& d, Job& job) {
             // A staple request whose position is not recognised clears stapling; the job's
             // earlier 1 does not survive as a fallback.
             d.staple = 2;
             d.staple_position = "Centre";
             job.settings.stapling = 1;
         },
         [](const Job& job) { EXPECT_EQ(job.settings.stapling, 0); },
         {},
         {}},
        {"copies of a user's job stay",
         [](FakePageDevice& d, Job&) { d.copies = 4; },
         [](const Job& job) { EXPECT_EQ(job.settings.copies, 1); },
         {},
         {}},
        {"copies of an input method's job",
         [](FakePageDevice& d, Job& job) {
             // The same four copies are ignored in the case before; here the job's `input_id` of 3
             // lets the device's count replace the job's 1.
             d.copies = 4;
             job.input_id = 3;
         },
         [](const Job& job) { EXPECT_EQ(job.settings.copies, 4); },
         {},
         {}},
        {"an output bin",
         [](FakePageDevice& d, Job&) { d.output_bin = "Upper"; },
         [](const Job& job) { EXPECT_EQ(job.settings.output_bin, L"Upper"); },
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new device and a new job for each case, so nothing a case arranges reaches the next.
        InterfacePtr<HvObject<FakePageDevice>> device(new HvObject<FakePageDevice>(), false);
        device->device_name = "Proof Press 1";
        Job job(JobSettings(), 0, Job::source_other, L"/in/job.ps");
        job.settings.set_printer_type_name(L"Proof Press 1");
        job.settings.set_page_size(L"Letter");
        c.arrange(*device.get(), job);
        // Must be read between `arrange` and the call: `arrange` may set the duplexing, and the
        // call may change it.
        const std::wstring duplex_before = job.settings.get_duplexing_text();
        IPrinterTypeAccess* type = take_page_device_settings(job, *device.get());
        // The returned type has to match the name the job ends with, so after a refused request it
        // is still Proof Press 1.
        EXPECT_EQ(type, find_loaded_printer_type(job.settings.printer_type_name));
        c.check(job);
        std::vector<std::wstring> notes = c.notes;
        // Works on a copy because the table is const. The placeholder becomes the text naming the
        // duplexing before and after the call.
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
    // The document's own separation flag is enough by itself; nothing else on the device is
    // changed between the two checks.
    device->pre_separated = true;
    EXPECT_TRUE(page_device_separations(*device.get()));
}

} // namespace

namespace {

// The document's own page size, as the interpreter reports the page it
// placed, is the job's measured size; a size the media neither holds nor is
// fitted to is said in a note naming both.
TEST_F(PageDeviceSettingsTest, TheDocumentsOwnPageSizeIsMeasuredAndADifferentOneIsSaid) {
    struct Case {
        const char* name;
        double document_width, document_height; // points; 0 0: the document set none
        // Fitting silences the note but not the measurement: A4 on Letter gives the same inches
        // with and without it.
        bool fit;
        // Points divided by 72, unrounded and in the document's own orientation: 792 x 612 gives
        // 11 x 8.5. With 0 x 0 the media's 8.5 x 11 is used.
        double width_inches, height_inches;
        // No note for a size within a fraction of a point of the media (612.4 against 612) or for
        // the media turned. A size without a PPD name is given in points.
        std::vector<std::wstring> notes;
    } cases[] = {
        {"none of its own: the media's", 0, 0, false, 8.5, 11, {}},
        {"the media's own size", 612.4, 791.6, false, 612.4 / 72, 791.6 / 72, {}},
        {"the media's size turned", 792, 612, false, 11, 8.5, {}},
        {"A4 on Letter",
         595,
         842,
         false,
         595.0 / 72,
         842.0 / 72,
         {format_text2(1060, L"A4", L"Letter")}},
        {"A4 fitted to Letter", 595, 842, true, 595.0 / 72, 842.0 / 72, {}},
        {"a size the PPD lacks",
         200,
         100,
         false,
         200.0 / 72,
         100.0 / 72,
         {format_text2(1060, L"200 x 100 points", L"Letter")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InterfacePtr<HvObject<FakePageDevice>> device(new HvObject<FakePageDevice>(), false);
        device->document_width = c.document_width;
        device->document_height = c.document_height;
        Job job(JobSettings(), 0, Job::source_other, L"/in/job.ps");
        // Has to come before `get_printer_type` below, which finds the press through this name.
        job.settings.set_printer_type_name(L"Proof Press 1");
        job.settings.set_page_size(L"Letter");
        job.settings.scale_to_fit = c.fit;
        take_document_page_size(job, *device.get(), job.settings.get_printer_type());
        // Holds for the 0 x 0 case too: falling back to the media still counts as knowing the
        // size.
        EXPECT_TRUE(job.page_size_known);
        EXPECT_DOUBLE_EQ(job.width_inches, c.width_inches);
        EXPECT_DOUBLE_EQ(job.height_inches, c.height_inches);
        EXPECT_EQ(job.notes, c.notes);
    }
}

// The proof press with its parsed PPD, which the conversion looks sizes up in.
struct PressWithPPD : test_support::FakePrinterType {
    PressWithPPD()
        : FakePrinterType(
              test_support::read_test_ppd(test_support::test_ppd_path("ProofPress.ppd"))) {}
    // Reads the file again and returns a new object on every call, so a change made to one result
    // does not show in the next.
    InterfacePtr<IHvPPDInfo> get_ppd_info() override {
        const std::wstring path = test_support::test_ppd_path("ProofPress.ppd").wstring();
        return InterfacePtr<IHvPPDInfo>(new HvObject<StdPPDInfo>(read_ppd_file(path)), false);
    }
};

// The media-size conversion preference changes the job's own page size once,
// and says so naming itself; a size it does not convert stays silent.
TEST_F(PageDeviceSettingsTest, TheMediaSizeConversionChangesTheJobsPageSizeAndSaysSo) {
    // Handed straight to the conversion and not added to `types`; the job's type name still finds
    // the fake registered by the fixture.
    PressWithPPD press;
    struct Case {
        const char* name;
        // 0 converts nothing, 1 goes from metric to English and 2 from English to metric.
        int32_t mode;
        const wchar_t* size;
        const wchar_t* converted;
        // Original size first, converted size second. The list's length also gives the expected
        // return value: one note means true, none means false.
        std::vector<std::wstring> notes;
    } cases[] = {
        {"none", 0, L"Letter", L"Letter", {}},
        {"English to metric", 2, L"Letter", L"A4", {format_text2(1062, L"Letter", L"A4")}},
        {"metric to English", 1, L"A4", L"Letter", {format_text2(1061, L"A4", L"Letter")}},
        {"metric to English on a US size", 1, L"Letter", L"Letter", {}},
        {"English to metric on a size without an alternative the PPD has",
         2,
         L"Tabloid",
         L"Tabloid",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The preferences outlive a single pass of the loop, so the mode is set every time;
        // otherwise a case would run with the mode of the one before.
        prefs.set_auto_convert(c.mode);
        Job job(JobSettings(), 0, Job::source_other, L"/in/job.ps");
        job.settings.set_printer_type_name(L"Proof Press 1");
        job.settings.set_page_size(c.size);
        // Tabloid in mode 2 returns false: without an alternative in the PPD the size is kept and
        // nothing is said.
        EXPECT_EQ(apply_media_size_conversion(job, press), c.notes.size() == 1);
        EXPECT_EQ(job.settings.page_size, c.converted);
        EXPECT_EQ(job.notes, c.notes);
        // Once converted, the size stays.
        EXPECT_FALSE(apply_media_size_conversion(job, press));
    }
}

} // namespace
