// The calibration setup dialog with a set clock: each media type's age,
// status and interval (Transparency left out, intervals held within 1..99),
// an interval edited and written on OK, a reset that rewrites the profile and
// one that fails, the column widths from the profile, and a read-only look.

#include "PrinterDialogFixture.h"

#include "Win/dialogs/CalibrationSetupDialog.h"
#include "Win/layer/ItemState.h"
#include "Win/layer/ListControl.h"
#include "Win/layer/Profile.h"
#include "colour/icc/CBaselineLinearize.h"
#include "foundation/TextCatalogue.h"
#include "platform/Unicode.h"
#include "support/FileContents.h"

#include <QLineEdit>
#include <QTest>

namespace {

using namespace printer_dialog_test;
using namespace calibration_setup_id;

// The profiles' calibration times and the clock handed to the dialog both count from this instant,
// so an age does not depend on when the test runs.
constexpr std::time_t now = 1750000000;

// Transparency stands first among the media, so a dialog that failed to skip it would show four
// rows and shift the others. Without it Commercial is row 0, Publication row 1 and Superwhite row
// 2, the indices the tests use.
const char* media_ppd =
    "*% Device Name: Test Press\n*% PPD Version: 1.0\n"
    "*DefaultInputSlot: Tray1\n*InputSlot Tray1/Tray 1: \"1\"\n"
    "*InputSlot Manual/Manual: \"m\"\n*InputSlot Tray2/Tray 2: \"2\"\n"
    "*DefaultMediaType: Commercial\n*MediaType Transparency/Transparency: \"t\"\n"
    "*MediaType Commercial/Commercial: \"c\"\n*MediaType Publication/Publication: \"p\"\n"
    "*MediaType Superwhite/Superwhite: \"s\"\n"
    "*DefaultPageSize: Letter\n*PageSize Letter/Letter: \"l\"\n";

class CalibrationSetupTest : public PrinterDialogFixture {
protected:
    // The order matters: the description must be on disk before the types are unloaded and loaded
    // again, and the printer is built after that because it takes the reloaded type.
    CalibrationSetupTest() {
        list.remove(id, nullptr);
        write_ppd("TestPress.ppd", media_ppd);
        unload_printer_types();
        load_types();
        printer = std::make_unique<Printer>(*type);
        // One interval inside 1..99 and one beyond each end: the dialog shows 3 as it is, 0 as 1
        // and 150 as 99.
        printer->set_calibration_interval(L"Commercial", 3);
        printer->set_calibration_interval(L"Publication", 0);
        printer->set_calibration_interval(L"Superwhite", 150);
        // The age lies between the 3 days set above and the 2 days typed later, so the same
        // profile is current under the first interval and expired under the second.
        calibrate(L"Commercial", now - 216000); // 2.5 days
    }
    // A profile of the media calibrated at t, recording it as its media.
    void calibrate(const std::wstring& media, std::time_t t) {
        // The profile takes calendar fields in local time. A tm counts years from 1900 and months
        // from 0, hence the 1900 and the 1 added below.
        std::tm local{};
        localtime_r(&t, &local);
        CBaselineLinearize profile;
        profile.SetCalibration({uint16_t(local.tm_year + 1900), uint16_t(local.tm_mon + 1),
                                uint16_t(local.tm_mday), uint16_t(local.tm_hour),
                                uint16_t(local.tm_min), uint16_t(local.tm_sec)},
                               platform::to_utf8(media), 1);
        std::filesystem::create_directories(profile_of(media).parent_path());
        // A fatal assertion needs a function that returns void, so it can stand here but not in
        // the constructor. It leaves this helper only.
        ASSERT_TRUE(profile.WriteProfile(profile_of(media).string()));
    }
    // The path comes from the printer type, so the tests write and damage the same file that the
    // type names for the media.
    std::filesystem::path profile_of(const std::wstring& media) {
        std::wstring path;
        EXPECT_TRUE(type->get_calibration_profile_path(media, path));
        return platform::to_utf8(path);
    }
    // do_modal blocks until the dialog closes, so the action is registered first and runs once the
    // dialog is open. It has to close the dialog itself; the result is then the id of the button
    // that ended it.
    int run(CalibrationSetupDialog& dialog, const std::function<void()>& act) {
        auto watch = widget_test::when_modal_opens([&](QWidget*) { act(); });
        return dialog.do_modal();
    }
    // The old selection is cleared first, since setting a row's state alone need not deselect
    // another row.
    static void select(CalibrationSetupDialog& d, int row) {
        d.status_list().clearSelection();
        d.status_list().set_item_state(row, ui::item_state::selected, ui::item_state::selected);
    }
    // Selecting the whole text lets the typed keys replace the old interval instead of adding to
    // it: "2" over "3" gives 2, not 32. Real key events make the dialog react as it does to a
    // user.
    static void type_interval(CalibrationSetupDialog& d, const char* text) {
        auto* edit = static_cast<QLineEdit*>(d.controls().control(interval));
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    // The tests keep this printer themselves and pass the dialog a reference, so what OK writes
    // can be read here after the dialog has closed.
    std::unique_ptr<Printer> printer;
};

TEST_F(CalibrationSetupTest, RowsShowTheirAgeAndStatusAndAnEditedIntervalIsWrittenOnOk) {
    CalibrationSetupDialog dialog(nullptr, *printer, true, [] { return now; });
    const int result = run(dialog, [&] {
        ui::ListControl& l = dialog.status_list();
        ASSERT_EQ(l.item_count(), 3) << "no Transparency";
        struct Row {
            const wchar_t* name;
            std::wstring age, status, interval;
            int icon;
        };
        // 216000 seconds are 2 days of 86400 and a rest of 43200, which is 12.0 hours. The other
        // two media have no profile, so they show text 13 for the age and the same status as an
        // expired one.
        const Row rows[] = {
            {L"Commercial", format_text2(10, L"2", L"12.0"), get_text(638), L"3", 1},
            {L"Publication", get_text(13), get_text(639), L"1", 0},
            {L"Superwhite", get_text(13), get_text(639), L"99", 0},
        };
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(l.item_text(i, 0), rows[i].name);
            EXPECT_EQ(l.item_text(i, 1), rows[i].age);
            EXPECT_EQ(l.item_text(i, 2), rows[i].status);
            EXPECT_EQ(l.item_text(i, 3), rows[i].interval);
            EXPECT_EQ(l.item_image(i), rows[i].icon);
        }
        EXPECT_EQ(l.item_text(0, 4), L"Commercial") << "the media the profile records";
        // No row is selected yet, so there is nothing for the interval or the reset to act on.
        EXPECT_FALSE(dialog.controls().is_enabled(interval));
        EXPECT_FALSE(dialog.controls().is_enabled(reset));
        select(dialog, 0);
        EXPECT_EQ(dialog.controls().get_text(interval), L"3");
        EXPECT_TRUE(dialog.controls().is_enabled(reset));
        widget_test::render(dialog, "calibration setup");
        type_interval(dialog, "2");
        // The row follows the typing at once, before OK: with 2.5 days against an interval of 2 it
        // turns to the expired status, and the reset goes off with it.
        EXPECT_EQ(l.item_text(0, 2), get_text(639)) << "2 days are less than its age";
        EXPECT_FALSE(dialog.controls().is_enabled(reset));
        type_interval(dialog, "0");
        // The row keeps the last interval in range, and that 2 is what OK writes below.
        EXPECT_EQ(l.item_text(0, 3), L"2") << "0 is ignored";
        select(dialog, 1);
        EXPECT_FALSE(dialog.controls().is_enabled(reset)) << "never calibrated";
        dialog.controls().click(ui::id_ok);
    });
    EXPECT_EQ(result, ui::id_ok);
    EXPECT_EQ(printer->get_calibration_interval(L"Commercial"), 2);
    // Publication and Superwhite were never edited, yet OK writes the clamped values their rows
    // showed.
    EXPECT_EQ(printer->get_calibration_interval(L"Publication"), 1);
    EXPECT_EQ(printer->get_calibration_interval(L"Superwhite"), 99);
    EXPECT_EQ(printer->get_calibration_interval(L"Transparency"), 14) << "untouched";
}

TEST_F(CalibrationSetupTest, AResetRewritesTheProfileAtOnceAndAFailedOneLeavesTheRow) {
    // Superwhite gets its profile before the dialog opens, so its row starts with an age of one
    // hour and can be reset.
    calibrate(L"Superwhite", now - 3600);
    CalibrationSetupDialog dialog(nullptr, *printer, true, [] { return now; });
    run(dialog, [&] {
        ui::ListControl& l = dialog.status_list();
        select(dialog, 0);
        dialog.controls().click(reset);
        // After the reset the row looks like that of a medium without a calibration: no age, no
        // recorded media, icon 0 and no further reset.
        EXPECT_EQ(l.item_text(0, 1), get_text(13));
        EXPECT_EQ(l.item_text(0, 2), get_text(639));
        EXPECT_EQ(l.item_text(0, 4), L"");
        EXPECT_EQ(l.item_image(0), 0);
        EXPECT_FALSE(dialog.controls().is_enabled(reset));
        // Superwhite's profile is damaged after the opening.
        test_support::write_file(profile_of(L"Superwhite"), "not a profile");
        // The row still shows what was read at the opening, so the reset is offered; it fails on
        // the damaged file and the row must stay as it was.
        select(dialog, 2);
        dialog.controls().click(reset);
        EXPECT_EQ(l.item_text(2, 2), get_text(638)) << "unchanged";
        dialog.controls().click(ui::id_cancel);
    });
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].text, format_text1(19, L"Commercial"));
    EXPECT_EQ(boxes[2].text, format_text1(12, L"Superwhite"));
    // The reset went into the profile file, which Cancel does not undo, while intervals wait for
    // OK.
    EXPECT_EQ(printer->get_calibration_time(L"Commercial"), 0) << "the reset stays after Cancel";
    EXPECT_EQ(printer->get_calibration_interval(L"Commercial"), 3) << "Cancel writes no interval";
}

TEST_F(CalibrationSetupTest,
       ColumnWidthsOutsideTheirRangesTakeTheDefaultAndAReadOnlyLookEditsNothing) {
    // One stored width too small, one too large and one in range. The checks below use lower
    // bounds because a column may be wider than its stored or default width.
    ui::write_profile_int(ui::settings_section, L"CalibrationStatusColumn00", 2);
    ui::write_profile_int(ui::settings_section, L"CalibrationStatusColumn01", 300);
    ui::write_profile_int(ui::settings_section, L"CalibrationStatusColumn02", 150);
    CalibrationSetupDialog dialog(nullptr, *printer, false, [] { return now; });
    int first = 0;
    run(dialog, [&] {
        ui::ListControl& l = dialog.status_list();
        EXPECT_GE(l.column_width(0), 125) << "2 is no width";
        EXPECT_GE(l.column_width(1), 125) << "300 is no width";
        EXPECT_LT(l.column_width(1), 300);
        EXPECT_GE(l.column_width(2), 150);
        // A heading or a text wider than its column widens it.
        expect_texts_whole(l);
        widget_test::render(dialog, "calibration_setup");
        // The width on screen is kept because OK should store it in place of the 2, and its exact
        // value depends on the texts and the font.
        first = l.column_width(0);
        l.set_column_width(3, 60);
        select(dialog, 0);
        EXPECT_FALSE(dialog.controls().is_enabled(interval));
        EXPECT_FALSE(dialog.controls().is_enabled(reset));
        dialog.controls().click(ui::id_ok);
    });
    // Widths are saved on OK even when the dialog is read-only. The default of 0 tells a missing
    // entry from a written one.
    EXPECT_EQ(ui::get_profile_int(ui::settings_section, L"CalibrationStatusColumn00", 0), first);
    EXPECT_EQ(ui::get_profile_int(ui::settings_section, L"CalibrationStatusColumn03", 0), 60);
    EXPECT_EQ(printer->get_calibration_interval(L"Publication"), 1) << "written as read, clamped";
}

} // namespace
