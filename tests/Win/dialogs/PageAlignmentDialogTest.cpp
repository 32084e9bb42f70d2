// The page alignment dialog over a real Printer List and the printer tests'
// scripted plug-in: the trays it offers with their state and status images,
// the range of the corrections, the save prompt when values would be left
// unsaved, the reset, the one-sided tray, what closing writes (and Escape
// does not), a list that refuses the copy, a form without a Job List, the
// column widths, and the rights.

#include "PrinterDialogFixture.h"

#include "Win/dialogs/CAlignmentList.h"
#include "Win/dialogs/CGenericPrinterDlg.h"
#include "Win/dialogs/CPageAlignmentDlg.h"
#include "Win/forms/AlignmentForm.h"
#include "Win/layer/Profile.h"
#include "core/CRoles.h"
#include "foundation/TextCatalogue.h"
#include "support/BuildTree.h"
#include "support/ScopedEnvironment.h"

#include <QLineEdit>
#include <QTest>

namespace {

using namespace printer_dialog_test;
using namespace page_alignment_id;
namespace fs = std::filesystem;

// Four trays (Tray 3 cannot be aligned, the manual feed prints one side);
// Letter, A4 and Tabloid Extra with their geometry.
const char* alignment_ppd =
    "*% Device Name: Test Press\n*% PPD Version: 1.0\n"
    "*DefaultInputSlot: Tray1\n*InputSlot Tray1/Tray 1: \"1\"\n"
    "*InputSlot Manual/Manual: \"m\"\n*InputSlot Tray2/Tray 2: \"2\"\n"
    "*InputSlot Tray3/Tray 3: \"3\"\n"
    "*DefaultMediaType: Plain\n*MediaType Plain/Plain Paper: \"p\"\n"
    "*MediaType Commercial/Commercial: \"c\"\n"
    "*DefaultPageSize: Letter\n*PageSize Letter/Letter: \"l\"\n*PageSize A4/A4: \"a\"\n"
    "*PageSize TabloidExtra/Tabloid Extra: \"x\"\n"
    "*PaperDimension Letter/Letter: \"612 792\"\n*PaperDimension A4/A4: \"595 842\"\n"
    "*PaperDimension TabloidExtra/Tabloid Extra: \"864 1296\"\n"
    "*ImageableArea Letter/Letter: \"12 12 600 780\"\n"
    "*ImageableArea A4/A4: \"12 12 583 830\"\n"
    "*ImageableArea TabloidExtra/Tabloid Extra: \"12 12 852 1284\"\n"
    "*OpenUI *Duplex/Two-Sided: PickOne\n*DefaultDuplex: None\n"
    "*Duplex None/Off: \"n\"\n*Duplex DuplexNoTumble/Long Edge: \"d\"\n*CloseUI: *Duplex\n"
    "*UIConstraints: *Duplex DuplexNoTumble *InputSlot Manual\n";

// Seconds since 1970. In UTC this is Tue Nov 14 22:13:20 2023, the text the status list must show
// for Tray 2.
constexpr int32_t stamp = 1700000000;

// Swaps the base fixture's printer for one built from the PPD above. The tests then open the
// dialog on a checked-out copy through align() and judge it by three things: the plug-in calls
// heard, the boxes shown and what the list holds afterwards.
class PageAlignmentDialogTest : public PrinterDialogFixture {
protected:
    // The order matters: the PPD, the features and the script are in place before load_types(),
    // and the printer is built from type after that, so it has the trays, media and sizes written
    // above.
    PageAlignmentDialogTest() {
        list.remove(id, nullptr);
        write_ppd("TestPress.ppd", alignment_ppd);
        unload_printer_types();
        // Two-sided printing; 18: the printer settings offer the page alignment.
        type_object->features = {{HvDoesDuplexing, 1}, {18, 1}};
        script().unalignable = {L"Tray3"};
        load_types();
        auto* printer = new Printer(*type);
        printer->set_name(L"Proofer");
        // Trays 1 and 2 hold Plain A4; Tray 2 was aligned for Letter.
        for (const wchar_t* slot : {L"Tray1", L"Tray2"}) {
            printer->set_slot_media_type(slot, L"Plain");
            printer->set_slot_page_size(slot, L"A4");
        }
        // Front and back are both 10, 20, stored for Letter, while the tray now holds A4. This
        // mismatch gives the conflict image, and it brings up the save prompt when Tray 2 is left.
        printer->apply_page_alignment(
            PageAlignment(L"Tray2", L"Plain", L"Letter", 10, 20, 10, 20, stamp));
        // The four values 9, 30, 5 and 7 all differ, so a mix-up of front and back or of x and y
        // would show in the tests that read them.
        printer->apply_page_alignment(
            PageAlignment(L"Manual", L"Commercial", L"A4", 9, 30, 5, 7, stamp));
        // From here id names the new printer; align() checks out by it.
        id = printer->get_id();
        list.add(id, printer);
        // Taking the calls also empties the record, so what the set-up caused is not counted
        // against the dialog.
        calls();
        // A counter or a width left in the profile would otherwise decide what the dialog shows or
        // writes in the next test.
        for (const wchar_t* value :
             {L"NextAlign", L"AlignmentStatusColumn00", L"AlignmentStatusColumn03"})
            ui::delete_profile_value(ui::settings_section, value);
    }
    // The rights test switches the current role, which is shared by the whole program; role 0 is
    // put back here even when that test fails.
    ~PageAlignmentDialogTest() override { get_roles().set_current_role(0); }

    // The dialog on the listed printer's checked-out copy; act runs inside
    // it and ends it. The check-out is undone afterwards, so the list holds
    // only what the dialog wrote into it.
    void align(const std::function<void(CPageAlignmentDlg&, ui::ControlMap&)>& act,
               bool editable = true) {
        // The assertion leaves align() alone, not the test that called it; act then never runs.
        Printer* copy = list.checkout(id);
        ASSERT_NE(copy, nullptr);
        {
            // The dialog works on copy, so the inner block destroys it before the check-out is
            // undone below.
            CPageAlignmentDlg dialog(nullptr, copy, editable);
            // Set up before do_modal(), which does not return until the dialog ends; act runs from
            // within its event loop.
            auto watch = widget_test::when_modal_opens([&](QWidget*) {
                act(dialog, dialog.controls());
                // An act that leaves the dialog open would block the test for good. Escape ends it
                // without writing the copy to the list, so a test that just looks around needs no
                // ending of its own.
                if (dialog.isVisible())
                    QTest::keyClick(&dialog, Qt::Key_Escape);
            });
            dialog.do_modal();
        }
        list.undo_checkout(id, copy);
    }
    // Sends key events as a user would, rather than setting the text. The selection makes the
    // first key replace the old value: typing 46 over 6 gives 46, not 646. The field must be a
    // line edit, as the cast is unchecked.
    static void type_into(ui::ControlMap& c, int field, const char* text) {
        auto* edit = static_cast<QLineEdit*>(c.control(field));
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    // Front x, front y, back x, back y: the same order as in the plug-in's "align" record, so the
    // two can be compared by eye.
    static Texts offsets(ui::ControlMap& c) {
        return {c.get_text(front_x), c.get_text(front_y), c.get_text(back_x), c.get_text(back_y)};
    }
    // The four columns are the tray, the media type, the page size and the date of the last
    // alignment.
    static Texts row(CPageAlignmentDlg& d, int r) {
        Texts texts;
        for (int column = 0; column < 4; ++column)
            texts.push_back(d.status_list().item_text(r, column));
        return texts;
    }
    // Joined for the failure messages, so an unexpected box names itself in the test output.
    std::wstring box_texts() {
        std::wstring all;
        for (const Box& b : boxes)
            all += b.text + L"|";
        return all;
    }

    // Initialised before the constructor body runs and kept for the fixture's life. A zone the C
    // library has already read stays in force until tzset(), which the test comparing a date calls
    // itself.
    const test_support::ScopedEnvironment utc{"TZ", "UTC"};
};

TEST_F(PageAlignmentDialogTest, OpensOnTheAlignableTraysWithTheirStateAndStatus) {
    tzset();
    align([&](CPageAlignmentDlg& d, ui::ControlMap& c) {
        // The trays come in the order of the PPD, with Tray 3 dropped by the script's unalignable
        // list. The positions used in all these tests follow from it: 0 is Tray 1, 1 is Manual, 2
        // is Tray 2, in the tray box and in the status list alike.
        EXPECT_EQ(items(c, tray), (Texts{L"Tray 1", L"Manual", L"Tray 2"}))
            << "Tray 3 cannot be aligned";
        ASSERT_EQ(d.status_list().item_count(), 3);
        EXPECT_EQ(row(d, 2),
                  (Texts{L"Tray 2", L"Plain Paper", L"Letter", L"Tue Nov 14 22:13:20 2023"}));
        EXPECT_EQ(row(d, 0)[3], L"") << "never aligned: no date";
        // One tray for each image: Tray 1 has nothing stored, Manual has an alignment and no media
        // of its own to contradict it, and Tray 2 has one for another size than it holds.
        EXPECT_EQ(d.status_list().item_image(0), int(AlignmentImage::defaults));
        EXPECT_EQ(d.status_list().item_image(1), int(AlignmentImage::aligned));
        EXPECT_EQ(d.status_list().item_image(2), int(AlignmentImage::conflict))
            << "aligned for Letter, holds A4";

        // Tray 1 has its media from the printer: neither list may change.
        EXPECT_EQ(shown(c, tray), L"Tray 1");
        EXPECT_EQ(shown(c, media_type), L"Plain Paper");
        EXPECT_TRUE(shown(c, media_size).starts_with(L"A4 "))
            << platform::to_utf8(shown(c, media_size));
        EXPECT_FALSE(c.is_enabled(media_type));
        EXPECT_FALSE(c.is_enabled(media_size));
        EXPECT_EQ(offsets(c), (Texts{L"6", L"24", L"6", L"24"}))
            << "nothing stored for A4: the defaults";
        EXPECT_TRUE(c.is_enabled(back_x));

        // The manual feed: its saved media preselected, one side only.
        EXPECT_TRUE(c.choose(tray, 1));
        // The printer has no media set for this tray, so both choices come from the stored
        // alignment and, unlike Tray 1's, stay open to change.
        EXPECT_EQ(shown(c, media_type), L"Commercial");
        EXPECT_TRUE(shown(c, media_size).starts_with(L"A4 "));
        EXPECT_TRUE(c.is_enabled(media_type));
        EXPECT_TRUE(c.is_enabled(media_size));
        EXPECT_EQ(offsets(c), (Texts{L"9", L"30", L"5", L"7"}));
        // The PPD's constraint between DuplexNoTumble and Manual makes this tray one-sided. The
        // back values 5 and 7 are still shown, just not editable.
        EXPECT_FALSE(c.is_enabled(back_x));
        EXPECT_FALSE(c.is_enabled(back_y));
        widget_test::render(d, "page_alignment_dialog");
    });
    // Leaving Tray 1 at its untouched defaults is no change, so choosing Manual asked nothing.
    EXPECT_TRUE(boxes.empty()) << platform::to_utf8(box_texts());
}

// The printer settings dialog's button opens it in the settings dialog's
// place; the settings dialog stays open (hidden, a modal dialog would end
// its own loop) and comes back where the alignment dialog stood.
TEST_F(PageAlignmentDialogTest, ThePrinterSettingsDialogOpensItAndStaysOpenBehindIt) {
    QPoint alignment_place;
    const int result = edit([&](CGenericPrinterDlg& settings) {
        settings.move(40, 30);
        // Read back after the move instead of assuming 40, 30, since the window system may place
        // the window elsewhere.
        const QPoint settings_place = settings.pos();
        // The watch has to exist before the click below, because that click returns after the
        // alignment dialog has closed.
        auto watch = widget_test::when_open<CPageAlignmentDlg>([&](CPageAlignmentDlg& d) {
            EXPECT_EQ(d.pos(), settings_place);
            // Visible and yet at another place: the settings dialog is moved away, not hidden.
            EXPECT_TRUE(settings.isVisible());
            EXPECT_NE(settings.pos(), settings_place) << "out of sight";
            d.move(70, 50);
            alignment_place = d.pos();
            d.controls().click(ui::id_ok);
        });
        EXPECT_TRUE(settings.controls().click(printer_dialog_id::page_alignment));
        EXPECT_TRUE(settings.isVisible());
        // The user may have moved the alignment dialog meanwhile; the settings dialog returns to
        // that last place, not to its own old one.
        EXPECT_EQ(settings.pos(), alignment_place);
        settings.controls().click(ui::id_ok);
    });
    EXPECT_EQ(result, ui::id_ok) << "the settings dialog ended by its own OK";
    // The settings dialog looks for alignment jobs afterwards; this test has no Job List.
    log.expect_error_line(L"Initializer Error: \"Job List\" pointer is NULL.");
}

// 46 is one above the limit for Tray 1's A4. The refused value is still in the field when Done is
// clicked, and Done neither repeats the refusal nor offers to save it.
TEST_F(PageAlignmentDialogTest, AValueOutOfRangeIsRefusedAndClosingWithItAsksNothing) {
    align([&](CPageAlignmentDlg&, ui::ControlMap& c) {
        type_into(c, front_x, "46");
        c.click(save);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, L"Enter a whole number from 1 to 45.");
        c.click(ui::id_ok);
    });
    EXPECT_EQ(boxes.size(), 1u) << "no save prompt at closing";
    EXPECT_EQ(calls(), Texts{}) << "nothing reached the plug-in";
}

TEST_F(PageAlignmentDialogTest, LeavingChangedValuesForAnotherTrayAsksToSaveThem) {
    Texts heard;
    align([&](CPageAlignmentDlg& d, ui::ControlMap& c) {
        type_into(c, front_x, "10");
        // The reply the next boxes get; it stays No until it is set to Yes further down.
        answer = ui::Answer::no;
        EXPECT_TRUE(c.choose(tray, 2));
        ASSERT_EQ(boxes.size(), 1u);
        // Item 1 of the size box is A4, the second size in the PPD. The prompt names the tray
        // being left, not the one chosen.
        EXPECT_EQ(boxes[0].text,
                  format_text3(124, L"Tray 1", L"Plain Paper", c.item_text(media_size, 1)));
        EXPECT_EQ(shown(c, tray), L"Tray 2");
        EXPECT_EQ(calls(), Texts{}) << "No discards the values";
        EXPECT_FALSE(d.changed());

        // Back on Tray 1 by its row in the status list.
        QTest::mouseClick(
            d.status_list().viewport(), Qt::LeftButton, {},
            d.status_list().visualRect(d.status_list().model()->index(0, 0)).center());
        // The answer is still No, so this second prompt also discards. It comes without any
        // typing: Tray 2 shows A4 at its defaults, while its stored alignment is for Letter.
        EXPECT_EQ(boxes.size(), 2u)
            << "Tray 2's A4 at its defaults differs from its Letter alignment";
        EXPECT_EQ(shown(c, tray), L"Tray 1");
        // The 10 typed before was discarded, so the default is back.
        EXPECT_EQ(c.get_text(front_x), L"6");
        type_into(c, front_x, "11");
        answer = ui::Answer::yes;
        EXPECT_TRUE(c.choose(tray, 2));
        // Taken while the dialog is still open, so the record holds what the Yes caused and
        // nothing from closing.
        heard = calls();
        EXPECT_TRUE(d.changed());
        EXPECT_EQ(d.status_list().item_image(0), int(AlignmentImage::aligned));
    });
    ASSERT_EQ(heard.size(), 1u);
    // Just front x was typed; the other three values are the defaults shown, and they are saved
    // along with it.
    EXPECT_TRUE(heard[0].starts_with(L"align Tray1/Plain/A4 11,24,6,24 @"))
        << platform::to_utf8(heard[0]);
    EXPECT_NE(heard[0], L"align Tray1/Plain/A4 11,24,6,24 @0") << "saved with the time";
}

TEST_F(PageAlignmentDialogTest, ResetGivesThePaperDefaultsAndTheSizeSetsTheLimits) {
    align([&](CPageAlignmentDlg& d, ui::ControlMap& c) {
        EXPECT_TRUE(c.choose(tray, 1));
        EXPECT_TRUE(c.choose(media_size, 2));
        // The 9, 30, 5, 7 stored for this tray belong to A4 and are not carried over to another
        // size.
        EXPECT_EQ(offsets(c), (Texts{L"8", L"24", L"8", L"24"}))
            << "nothing stored: Tabloid Extra's defaults";
        EXPECT_EQ(d.limits().max_x, 22);
        EXPECT_EQ(d.limits().max_y, 23);
        // One field on each side is changed, so a reset that handled a single side would fail.
        type_into(c, front_x, "3");
        type_into(c, back_y, "3");
        c.click(reset);
        EXPECT_EQ(offsets(c), (Texts{L"8", L"24", L"8", L"24"}));
    });
    EXPECT_EQ(calls(), Texts{}) << "a reset saves nothing";
    EXPECT_TRUE(boxes.empty()) << platform::to_utf8(box_texts());
}

// The back fields are disabled for this tray, yet a save must not lose them: 30 becomes 31 on the
// front, and the stored 5 and 7 go out unchanged.
TEST_F(PageAlignmentDialogTest, AOneSidedTraySavesTheBackValuesItShows) {
    align([&](CPageAlignmentDlg&, ui::ControlMap& c) {
        EXPECT_TRUE(c.choose(tray, 1));
        type_into(c, front_y, "31");
        c.click(save);
    });
    const Texts heard = calls();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_TRUE(heard[0].starts_with(L"align Manual/Commercial/A4 9,31,5,7 @"))
        << platform::to_utf8(heard[0]);
}

TEST_F(PageAlignmentDialogTest, DoneAndTheCloseBoxWriteTheSavedCopyAndTheCounterButEscapeNeither) {
    enum class End { escape, done, close_box };
    struct Case {
        const char* name;
        End end;
        const char* x;
        bool written;
        int32_t listed_x;
    };
    // The order counts, as the cases share one listed printer. Escape comes first and must leave
    // the default 6; Done then puts 13 into the list and the close box 14.
    const Case cases[] = {{"Escape", End::escape, "12", false, 6},
                          {"Done", End::done, "13", true, 13},
                          {"the close box", End::close_box, "14", true, 14}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Asking also clears the flag, so a message from the case before is not taken for this
        // one's.
        heard<PrinterList::ChangeItemMessage>();
        // With the value gone, -1 below means the counter was not written, and 1 means it was
        // written once from nothing.
        ui::delete_profile_value(ui::settings_section, L"NextAlign");
        align([&](CPageAlignmentDlg& d, ui::ControlMap& m) {
            type_into(m, front_x, c.x);
            m.click(save);
            // Escape has no branch: align() presses it when the dialog is still open.
            if (c.end == End::done)
                m.click(ui::id_ok);
            else if (c.end == End::close_box)
                d.close();
        });
        EXPECT_EQ(heard<PrinterList::ChangeItemMessage>(), c.written);
        EXPECT_EQ(ui::get_profile_int(ui::settings_section, L"NextAlign", -1), c.written ? 1 : -1);
        // Slot 0 is Tray 1, and front.first is its front x in the list's own printer, not in the
        // copy the dialog edited.
        EXPECT_EQ(stored()->get_slot_alignment(0).front.first, c.listed_x);
        // Each case saves in the same second as the one before: the save is
        // still the slot's latest, so closing has nothing left to ask.
        EXPECT_EQ(calls().size(), 1u);
        EXPECT_TRUE(boxes.empty()) << platform::to_utf8(box_texts());
    }
}

TEST_F(PageAlignmentDialogTest, AListThatRefusesTheCopyIsToldAndLogged) {
    // A plain copy, not the one checked out.
    std::unique_ptr<Printer> copy(list.get(id));
    {
        CPageAlignmentDlg dialog(nullptr, copy.get(), true);
        auto watch = widget_test::when_modal_opens([&](QWidget*) {
            dialog.controls().click(save);
            dialog.controls().click(ui::id_ok);
        });
        dialog.do_modal();
    }
    ASSERT_EQ(boxes.size(), 1u);
    // The message must carry the printer's id, so the user can tell which one was not written.
    EXPECT_NE(boxes[0].text.find(std::to_wstring(id)), std::wstring::npos)
        << platform::to_utf8(boxes[0].text);
    log.expect_error_line(boxes[0].text);
    calls();
}

TEST_F(PageAlignmentDialogTest, AFormWithoutAJobListIsNotPrintedAndSaysWhy) {
    // The form's templates are put where the program looks for its plug-in data, so that missing
    // files are not what stops the printing.
    const fs::path templates = test_support::built_program_folder() / "Plugins" / "Didav11x0Data";
    fs::copy(templates, program / "Plugins" / "Didav11x0Data");
    align([&](CPageAlignmentDlg& d, ui::ControlMap& c) {
        c.click(print_form);
        EXPECT_TRUE(d.isVisible()) << "the dialog stays open";
    });
    log.expect_error_line(L"Initializer Error: \"Job List\" pointer is NULL.");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, get_text(125));
}

TEST_F(PageAlignmentDialogTest, ColumnWidthsOutsideTheirRangeAreReplacedAndEveryTextShowsWhole) {
    // Written before the dialog opens, because it takes its widths then. 10 is too narrow and 350
    // too wide, so both are replaced; the 30 is judged by expect_texts_whole() alone.
    ui::write_profile_int(ui::settings_section, L"AlignmentStatusColumn00", 10);
    ui::write_profile_int(ui::settings_section, L"AlignmentStatusColumn02", 30);
    ui::write_profile_int(ui::settings_section, L"AlignmentStatusColumn03", 350);
    align([&](CPageAlignmentDlg& d, ui::ControlMap&) {
        ui::ListControl& l = d.status_list();
        EXPECT_GE(l.column_width(0), 105) << "10 is no width";
        EXPECT_GE(l.column_width(1), 90);
        EXPECT_LT(l.column_width(3), 300) << "350 is no width";
        // A heading or a text wider than its column widens it.
        expect_texts_whole(l);
        widget_test::render(d, "page_alignment");
        d.status_list().set_column_width(1, 77);
    });
    // The act did not close the dialog, so align() ended it with Escape: widths are kept even
    // then, unlike the alignments.
    EXPECT_EQ(ui::get_profile_int(ui::settings_section, L"AlignmentStatusColumn01", 0), 77);
}

TEST_F(PageAlignmentDialogTest, WithoutTheRightOrReadOnlyNothingChanges) {
    struct Case {
        const char* name;
        bool editable;
        int32_t role;
        bool done_enabled;
    };
    // Two different locks. Read-only disables the fields and buttons but leaves Done; the guest
    // role leaves them enabled and disables Done, so nothing can be written to the list.
    const Case cases[] = {{"read-only", false, 0, true}, {"a guest", true, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        get_roles().set_current_role(c.role);
        align(
            [&](CPageAlignmentDlg&, ui::ControlMap& m) {
                for (int control : {front_x, front_y, back_x, back_y, print_form, reset, save})
                    EXPECT_EQ(m.is_enabled(control), c.editable) << control;
                EXPECT_EQ(m.is_enabled(ui::id_ok), c.done_enabled);
                // Tried in both cases. When read-only, the field and the button are disabled, so
                // neither the keys nor the click may reach the plug-in.
                type_into(m, front_x, "9");
                m.click(save);
            },
            c.editable);
        if (!c.editable) {
            EXPECT_EQ(calls(), Texts{});
        }
        // A guest's save may have been heard; it is taken off the record so that it does not count
        // for a later case.
        calls();
    }
}

} // namespace
