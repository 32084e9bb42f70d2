// A printer's calibration status: where each paper type's profile lies for
// each press model, its age against the printer's interval, and the media
// and state it records.

#include "PrinterFixture.h"

#include "GoldenBytes.h"
#include "LutTags.h"
#include "ProfileFiles.h"
#include "core/PressModel.h"

#include <cmath>
#include <ctime>

namespace {

using namespace printer_test;
using namespace colour_test;

// A CMYK linearisation calibrated at the local time of t, recording the
// media and the state.
Bytes linearisation(std::time_t t, const std::string& media, uint16_t state) {
    // The profile stores local time, so t is broken down in the local zone; the age test expects
    // exactly the same t back.
    std::tm local = {};
    localtime_r(&t, &local);
    MftTag curves;
    curves.inputs = curves.outputs = 4;
    curves.grid_points = 2;
    for (int c = 0; c < 4; ++c) {
        curves.input_tables.push_back(identity_table(256));
        curves.output_tables.push_back(identity_table(256));
    }
    // Each node's output equals its own input, so with the identity tables around it the profile
    // leaves CMYK unchanged. Two grid points per channel give 2 x 2 x 2 x 2 = 16 nodes at 0 or
    // 65535.
    curves.clut = grid_nodes(4, 4, 2, [](int output, const std::vector<double>& x) {
        return x[size_t(output)] * 65535;
    });
    ByteBuilder when;
    when.sig("dtim").u32(0);
    // tm counts years from 1900 and months from 0, while the tag holds the calendar numbers, each
    // in 16 bits.
    for (int v : {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                  local.tm_min, local.tm_sec})
        when.u16(uint16_t(v));
    ByteBuilder recorded;
    // After the type and four zero bytes come the state, the length of the media name, the name
    // and a zero byte that the length leaves out: "Plain" is stored with length 5.
    recorded.sig("ui08").u32(0).u16(state).u16(uint16_t(media.size())).text(media).u8(0);
    return profile_file(header_bytes(0x02100000, "link", "CMYK", "CMYK"),
                        {{"A2B0", curves.bytes()}, {"calt", when}, {"oslE", recorded}});
}

class PrinterCalibrationTest : public PrinterFixture {
protected:
    // Meant for papers that have a profile path; for others the expectation fails.
    std::filesystem::path profile_of(const std::wstring& paper) {
        std::wstring path;
        EXPECT_TRUE(type->get_calibration_profile_path(paper, path));
        return std::filesystem::path(platform::to_utf8(path));
    }
};

TEST_F(PrinterCalibrationTest, EachModelKeepsItsProfilesInItsDataFolder) {
    struct Case {
        const PressModel& build;
        std::wstring paper, file;
    };
    const Case cases[] = {
        {didav_dud_11x0_model(), L"Commercial",
         L"Plugins/Didav11x0Data/" + format_text1(36, L"DUD11x0")},
        {didav_dud_11x0_model(), L"DUDCover",
         L"Plugins/Didav11x0Data/" + format_text1(69, L"DUD11x0")},
        {reved_redorudar_12_model(), L"EHWBond",
         L"Plugins/RedoRudar12Data/" + format_text1(56, L"DA12")},
        {reved_redorudar_12_model(), L"Superwhite",
         L"Plugins/RedoRudar12Data/" + format_text1(65, L"DA12")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::to_utf8(c.paper));
        // The press model in force decides the folder and the file name, so it has to stay set
        // until the lookups of this pass are done.
        const ScopedPressModel model(c.build);
        std::wstring path;
        EXPECT_TRUE(type->get_calibration_profile_path(c.paper, path));
        EXPECT_EQ(path, program.wide() + L"/" + c.file);
        // If the text were missing, the expected and the actual path could both lack the file name
        // and still agree.
        EXPECT_FALSE(get_text(36).empty());
    }
    std::wstring path = L"unchanged";
    EXPECT_FALSE(type->get_calibration_profile_path(L"Transparency", path));
    EXPECT_FALSE(type->get_calibration_profile_path(L"commercial", path)) << "names are exact";
}

TEST_F(PrinterCalibrationTest, WithoutAProfileNothingIsKnown) {
    Printer printer(*type);
    EXPECT_EQ(printer.get_calibration_time(L"Commercial"), 0);
    EXPECT_EQ(printer.days_since_calibration(L"Commercial"), 99999);
    EXPECT_FALSE(printer.is_calibration_current(L"Commercial"));
    // A printer without a profile reports an age of 99999 days. An interval of 100000 is longer
    // than that, so the paper counts as current with no profile at all: only the two numbers are
    // compared.
    ASSERT_TRUE(printer.set_calibration_interval(L"Commercial", 100000));
    EXPECT_TRUE(printer.is_calibration_current(L"Commercial"));
    EXPECT_EQ(printer.get_calibration_media_text(L"Commercial"), L"");
    EXPECT_EQ(printer.get_calibration_state(L"Commercial"), 0);
    EXPECT_EQ(printer.days_since_calibration(L"Plain"), 99999) << "not a paper type";
}

TEST_F(PrinterCalibrationTest, MediaThePPDLacksHaveNoIntervalOfTheirOwn) {
    Printer printer(*type);
    EXPECT_EQ(printer.get_calibration_interval(L"Commercial"), 14);
    // 99 is the answer for media without an interval of their own. The refused change must leave
    // the list as it was, with both entries at 14.
    EXPECT_EQ(printer.get_calibration_interval(L"Transparency"), 99);
    EXPECT_FALSE(printer.set_calibration_interval(L"Transparency", 3));
    EXPECT_EQ(printer.get_calibration_intervals(), (std::vector<int32_t>{14, 14}));
}

TEST_F(PrinterCalibrationTest, AProfileExactlyAsOldAsTheIntervalIsNotCurrent) {
    const std::filesystem::path file = profile_of(L"Commercial");
    std::filesystem::create_directories(file.parent_path());
    // 14 days of 86400 seconds, or 1209600 seconds back from now.
    const std::time_t calibrated = std::time(nullptr) - 14 * 86400;
    save(file, linearisation(calibrated, "Plain", 3));
    Printer printer(*type);
    EXPECT_EQ(printer.get_calibration_time(L"Commercial"), calibrated);
    // The clock runs on while the test does; 0.01 of a day leaves about 864 seconds for that.
    EXPECT_NEAR(double(printer.days_since_calibration(L"Commercial")), 14.0, 0.01);
    EXPECT_FALSE(printer.is_calibration_current(L"Commercial")) << "14 is not more than 14 days";
    // The interval must be greater than the age: 14 against a little over 14 is not enough, 15 is.
    ASSERT_TRUE(printer.set_calibration_interval(L"Commercial", 15));
    EXPECT_TRUE(printer.is_calibration_current(L"Commercial"));
    EXPECT_EQ(printer.get_calibration_media_text(L"Commercial"), L"Plain Paper")
        << "the PPD's text";
    EXPECT_EQ(printer.get_calibration_state(L"Commercial"), 3);

    // The same printer object is asked again after the file has changed, so the answers must come
    // from the file at each call. A media name the PPD does not list gives an empty text.
    save(file, linearisation(calibrated, "Unlisted", 2));
    EXPECT_EQ(printer.get_calibration_media_text(L"Commercial"), L"");
    // A file that is no profile counts like a missing one: time and state are both 0.
    save(file, Bytes{'n', 'o', 't', ' ', 'a', 'n', ' ', 'I', 'C', 'C'});
    EXPECT_EQ(printer.get_calibration_time(L"Commercial"), 0);
    EXPECT_EQ(printer.get_calibration_state(L"Commercial"), 0);
}

} // namespace
