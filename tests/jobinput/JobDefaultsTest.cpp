// The defaults a new settings record takes from a printer type and the
// preferences, for both press models.
#include "jobs/OptionFixture.h"
#include "jobs/SettingsFields.h"

#include "core/HalvionPrefs.h"
#include "jobs/JobDefaults.h"
#include "jobs/NamedJobSet.h"
#include "platform/Unicode.h"

#include <filesystem>

using namespace option_test;
using settings_test::distinct_settings;
using settings_test::expect_same_settings;

namespace {

// What a printer type gives the defaults.
struct Printer {
    const wchar_t* name;
    double resolution;
    const wchar_t* media;
    const wchar_t* page_size;
    const wchar_t* output_bin;
    // The value 1 also applies when the type has no default sharpness, as with simple_press, or
    // when there is no printer type.
    int32_t sharpness;
};

class JobDefaultsTest : public OptionFixture {
protected:
    JobDefaultsTest() { prefs_.initialize(nullptr); }

    // What the defaults write over a record.
    JobSettings expected_defaults(JobSettings s, const Printer& p, bool delete_input) {
        // The record comes in by value and only the fields that the defaults write are replaced,
        // so the rest of the result is the caller's own record. A default added to
        // apply_job_defaults needs its line here as well.
        s.printer_type_name = p.name;
        // A printer type gives a single resolution, which is used for both axes.
        s.resolution_x = s.resolution_y = p.resolution;
        s.media_type = p.media;
        s.page_size = p.page_size;
        s.output_bin = p.output_bin;
        s.colour_mode = 2;
        s.set_cmyk_link(profile("ICCDeviceLinks", L"(Bond) Business Graphics CMYK"));
        s.set_link_profile(L"");
        s.set_destination_profile(paper(L"NormalBond Paper"));
        s.set_cmyk_source(profile("Profiles/Source", L"Short Run Color"));
        s.set_source_link_profile(L"");
        s.rgb_source = L"sRGB";
        s.control_scale.clear();
        s.k_control_scale.clear();
        s.scale = 1.0;
        s.copies = 1;
        s.first_page = 1;
        s.last_page = 1;
        s.page_range = false;
        s.scale_to_fit = false;
        s.rotation = 3;
        s.anti_aliasing = 1;
        s.sharpness = p.sharpness;
        s.delete_input = delete_input;
        s.keep_ripped = s.rip_only = s.extra_flag_1 = s.hold_for_preview = s.varl_proof =
            s.job_slug = false;
        s.duplexing = 0;
        s.extra_flag_2 = s.collate = false;
        s.stapling = 0;
        s.extra_flag_3 = false;
        s.reverse_order = true;
        s.extra_flag_4 = s.require_calibration = false;
        s.gray_adjustment.clear();
        s.create_archive = s.archive_input = s.archive_ripped = false;
        s.archive_path = prefs_.get_archive_folder(false);
        return s;
    }

    HalvionPrefs prefs_;
};

// Also the expected result when no type is given, because "Proof Press 1" sorts before "Simple
// Press".
const Printer proof_press{L"Proof Press 1", 600, L"NormalBond", L"Letter", L"None", 2};
const Printer simple_press{L"Simple Press", 600, L"NormalBond", L"A4", L"None", 1};

// Every field the defaults do not name keeps its value: a record whose
// fields all differ from the defaults shows it.
TEST_F(JobDefaultsTest, PrinterTypeAndPreferencesFillTheRecord) {
    const struct {
        const char* name;
        const wchar_t* given;
        bool keep_spooled_files;
        const Printer& printer;
    } cases[] = {
        {"the first printer type by name", nullptr, false, proof_press},
        {"a given printer type without a default sharpness", L"Simple Press", false, simple_press},
        {"spooled files kept", L"Proof Press 1", true, proof_press},
    };
    // The expected values are the same under both press models, so each case runs once for each of
    // them.
    for (const PressModel* press : {&didav_dud_11x0_model(), &reved_redorudar_12_model()}) {
        ScopedPressModel active(*press);
        for (const auto& c : cases) {
            SCOPED_TRACE(platform::to_utf8(press->name) + ": " + c.name);
            prefs_.set_keep_spooled_files(c.keep_spooled_files);
            JobSettings s = distinct_settings();
            // Copied before the defaults are applied, since the expected record is built from the
            // untouched one.
            const JobSettings before = s;
            // A null type is passed on as it is; apply_job_defaults then has to pick the first
            // type by name itself.
            IPrinterTypeAccess* type =
                c.given != nullptr ? find_loaded_printer_type(c.given) : nullptr;
            apply_job_defaults(prefs_, s, type);
            // Deleting the input is the reverse of keeping spooled files: with keep_spooled_files
            // true, delete_input is expected to be false.
            expect_same_settings(expected_defaults(before, c.printer, !c.keep_spooled_files), s);
            EXPECT_TRUE(std::filesystem::is_directory(platform::to_utf8(s.archive_path)));
        }
    }
}

TEST_F(JobDefaultsTest, WithoutAnyPrinterTypeThePrintersFieldsStay) {
    // With no registry there is no first type by name to fall back on, so a null type really means
    // none.
    set_printer_type_registry(nullptr);
    prefs_.set_keep_spooled_files(false);
    JobSettings s = distinct_settings();
    // The media type is one of the fields that stay here, and the expected destination profile is
    // that of NormalBond paper, so the record has to start with that medium.
    s.media_type = L"NormalBond";
    const JobSettings before = s;
    apply_job_defaults(prefs_, s, nullptr);
    // The empty texts and the resolution of 0 only fill the places of the printer's fields and are
    // overwritten below with the values from before. The sharpness of 1 is a real expectation.
    JobSettings expected = expected_defaults(before, {L"", 0, L"", L"", L"", 1}, true);
    // The four members share the type std::wstring, so one list of member pointers covers them;
    // the resolutions are numbers and are put back separately.
    for (auto field : {&JobSettings::printer_type_name, &JobSettings::media_type,
                       &JobSettings::page_size, &JobSettings::output_bin})
        expected.*field = before.*field;
    expected.resolution_x = before.resolution_x;
    expected.resolution_y = before.resolution_y;
    expect_same_settings(expected, s);
    // The fixture's own registry is put back for whatever still runs after this test body.
    set_printer_type_registry(&types_);
}

// A new install has no default job set: the first Print File writes the
// factory defaults of the first printer type there, which a new named set
// and the default set's view then show.
TEST_F(JobDefaultsTest, TheServersFirstDefaultJobSettingsAreTheFactoryDefaults) {
    // Forgets a default set that an earlier test may have left, since the case needs a run without
    // one. The same call at the end keeps this test's set from reaching later tests.
    NamedJobSet::reset_for_new_run();
    prefs_.set_keep_spooled_files(false);
    const JobSettings defaults = get_default_job_settings();
    expect_same_settings(expected_defaults(JobSettings(), proof_press, true), defaults);
    JobSettings stored;
    // Reads the set back from its file, which shows that get_default_job_settings stored the
    // defaults and did not only return them.
    ASSERT_TRUE(NamedJobSet::load(NamedJobSet::default_set_file, stored));
    EXPECT_EQ(stored.printer_type_name, L"Proof Press 1");
    EXPECT_EQ(stored.scale, 1.0);
    NamedJobSet::reset_for_new_run();
}

} // namespace
