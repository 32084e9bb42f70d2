// The printer settings dialog over a real Printer List and a scripted
// printer plug-in: what it opens with, the trays' media and sizes written on
// OK, the check-in after OK and Cancel, Delete (refused while an alignment
// form's pipeline still shares the printer), the read-only copy, the rights
// and a type without trays.

#include "PrinterDialogFixture.h"

#include "core/CRoles.h"
#include "foundation/TextCatalogue.h"

#include <QApplication>

#include <filesystem>
#include <memory>

namespace {

using namespace printer_dialog_test;
using namespace printer_dialog_id;

// Opens the printer settings dialog modally and plays the user through its ControlMap. In most
// tests a callback, passed to edit() or when_modal_opens(), runs inside the modal loop, where it
// reads controls, clicks, and ends on a click that lets the modal call return. What the dialog did
// is then judged from outside, by the copy in the list, the plug-in's recorded calls and the boxes
// shown. The list, the printer's id, its type, the recorded boxes and the answer given to
// questions are shared through the fixture, so a test with two runs has to clear the boxes in
// between.
class PrinterSettingsDialogTest : public PrinterDialogFixture {
protected:
    // The role is set through get_roles() and not in the fixture, so it would carry over to later
    // tests. Putting role 0 back in the destructor also covers a test that a failed ASSERT leaves
    // early.
    ~PrinterSettingsDialogTest() override { get_roles().set_current_role(0); }
};

TEST_F(PrinterSettingsDialogTest, AListedPrinterOpensWithItsValuesAndItsTrays) {
    // Feature 1000 feeds the CMYK count and 1001 the gray one: the -2 is shown as catalogue text
    // 576, the 17 as plain digits.
    script().features = {{1000, -2}, {1001, 17}};
    const int result = edit([&](CGenericPrinterDlg& d) {
        ui::ControlMap& c = d.controls();
        EXPECT_EQ(c.get_text(name_label), L"Proofer");
        EXPECT_FALSE(c.is_shown(name_edit));
        EXPECT_EQ(c.get_text(printer_dialog_id::type), L"Scripted Type");
        EXPECT_EQ(c.get_text(connection), L"Scripted Printer");
        EXPECT_EQ(c.get_text(cmyk_count), get_text(576)) << "-2: the plug-in has no count";
        EXPECT_EQ(c.get_text(gray_count), L"17");
        EXPECT_EQ(c.get_text(print_count), L"12");
        EXPECT_EQ(c.get_check(active), 1);
        EXPECT_EQ(items(c, contents), (Texts{L"Tray 1", L"Tray 2"})) << "no manual feed";
        EXPECT_EQ(shown(c, timeout), get_text(176)) << "45 is no choice: 2 minutes";
        EXPECT_EQ(items(c, media_type), (Texts{L"Commercial", L"No Media", L"Plain Paper"}))
            << "sorted, the no-media entry among them";
        EXPECT_EQ(shown(c, media_type), L"Plain Paper");
        EXPECT_EQ(c.item_count(media_size), 2);
        // Just the first six characters are compared, which leaves open what follows the name of
        // the size.
        EXPECT_EQ(c.get_text(media_size).substr(0, 6), L"Letter");
        for (int button :
             {more_options, calibration, page_alignment, reset_count, delete_printer, ui::id_ok})
            EXPECT_TRUE(c.is_enabled(button)) << button;
        EXPECT_EQ(d.controls().control(reset_count)->toolTip().toStdWString(),
                  L"Press this button to reset the print count to 0.");
        widget_test::render(d, "printer settings, a listed printer");
        c.click(ui::id_ok);
    });
    EXPECT_EQ(result, ui::id_ok);
    // OK stores what the list shows, not what was loaded: 45 turned into the 2-minute entry on
    // opening and is written as 120, though the user never touched the list.
    EXPECT_EQ(stored()->get_timeout(), 120) << "OK took the shown entry";
    EXPECT_FALSE(checked_out()) << "checked in";
    // A second list reads the file again, which proves that the change reached the disk and not
    // just the list in memory.
    PrinterList reloaded;
    reloaded.set_name_and_load(list_path());
    // get() hands out a copy that belongs to the caller, hence the unique_ptr.
    const std::unique_ptr<Printer> saved(reloaded.get(id));
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->get_timeout(), 120) << "and the list saved";
    reloaded.clear();
}

// The dialog's entries are not the printer's slot numbers: entry 0 is slot 0, but entry 1 is slot
// 2, because slot 1 is the manual feed and is left out. Edits of a tray have to outlast a switch
// to another one, since a single OK writes them together.
TEST_F(PrinterSettingsDialogTest, OkWritesEveryTrayAndAlignsTheChangedOnes) {
    edit([&](CGenericPrinterDlg& d) {
        ui::ControlMap& c = d.controls();
        // Tray 1: no media; its size list goes off.
        EXPECT_TRUE(c.choose_text(media_type, std::wstring(L"No Media")));
        EXPECT_FALSE(c.is_enabled(media_size));
        // Tray 2 shows no size, A4 not being allowed there, and takes Plain Paper.
        EXPECT_TRUE(c.choose(contents, 1));
        EXPECT_EQ(shown(c, media_type), L"Commercial");
        EXPECT_EQ(c.item_count(media_size), 1);
        EXPECT_EQ(shown(c, media_size), L"(none)");
        EXPECT_TRUE(c.is_enabled(media_size));
        EXPECT_TRUE(c.choose_text(media_type, L"Plain Paper"));
        // Back to tray 1: its edit is kept.
        EXPECT_TRUE(c.choose(contents, 0));
        EXPECT_EQ(shown(c, media_type), std::wstring(L"No Media"));
        // Entry 4 is the one stored as 1800 seconds.
        EXPECT_TRUE(c.choose(timeout, 4));
        c.set_check(active, 0);
        c.click(ui::id_ok);
    });
    const auto p = stored();
    EXPECT_EQ(p->get_slot_media_type(0), L"") << "no media: the type empty";
    EXPECT_EQ(p->get_slot_page_size(0), L"Letter") << "and its size unchanged";
    EXPECT_EQ(p->get_slot_media_type(2), L"Plain");
    EXPECT_EQ(p->get_slot_page_size(2), L"") << "a size the tray no longer allows is stored empty";
    EXPECT_EQ(p->get_slot_media_type(1), L"Plain") << "the manual feed is not the dialog's";
    EXPECT_EQ(p->get_timeout(), 1800);
    EXPECT_FALSE(p->is_active());
    // The time-out comes first, then the trays in slot order. The text after "align" reads
    // tray/media type/page size, so the gap in "Tray1//Letter" is the no-media choice and the
    // empty end of "Tray2/Plain/" is the size that was dropped.
    EXPECT_EQ(calls(), (Texts{L"timeout 1800", L"align Tray1//Letter 6,24,6,24 @0",
                              L"align Tray2/Plain/ 6,24,6,24 @0"}))
        << "the plug-in hears the time-out and both changed trays";
    EXPECT_TRUE(heard<PrinterList::ChangeItemMessage>());
}

// The fields wait for OK, while the count reset is written as soon as its question gets a Yes.
// After Cancel the time-out is therefore still 45 and the printer active, but the count is 0.
TEST_F(PrinterSettingsDialogTest, CancelAppliesNothingButTheCountResetStaysAndTheCopyIsCheckedIn) {
    const int result = edit([&](CGenericPrinterDlg& d) {
        ui::ControlMap& c = d.controls();
        c.set_check(active, 0);
        EXPECT_TRUE(c.choose(timeout, 0));
        // The answer has to be set before the click, because the question opens and is answered
        // within click().
        answer = ui::Answer::no;
        c.click(reset_count);
        EXPECT_EQ(c.get_text(print_count), L"12") << "No keeps the count";
        answer = ui::Answer::yes;
        c.click(reset_count);
        EXPECT_EQ(c.get_text(print_count), L"0");
        c.click(ui::id_cancel);
    });
    EXPECT_EQ(result, ui::id_cancel);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, get_text(114));
    const auto p = stored();
    EXPECT_EQ(p->get_print_count(), 0);
    EXPECT_TRUE(p->is_active());
    EXPECT_EQ(p->get_timeout(), 45);
    EXPECT_FALSE(checked_out());
}

TEST_F(PrinterSettingsDialogTest, DeleteRemovesThePrinterUnlessAnAlignmentFormStillPrintsOnIt) {
    // While the dialog is open, an alignment form's pipeline shares the copy.
    Printer* shared = nullptr;
    edit([&](CGenericPrinterDlg& d) {
        // The pipeline becomes a second holder of the copy the dialog has checked out. It must
        // give the copy back with return_checkout(), or the printer stays checked out.
        shared = list.share_checkout(id);
        ASSERT_NE(shared, nullptr);
        d.controls().click(delete_printer);
    });
    // The question comes first and the refusal second, so the operator has already said Yes when
    // the other holder is found.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, format_text1(118, L"Proofer")) << "the operator hears why it stays";
    EXPECT_EQ(list.get_order().size(), 1u);
    ASSERT_NE(stored(), nullptr);
    EXPECT_EQ(shared->get_name(), L"Proofer") << "the pipeline's copy lives on";
    list.return_checkout(id, shared);
    EXPECT_FALSE(checked_out()) << "the pipeline's return checks it in";

    heard<PrinterList::ChangeItemMessage>();
    // Without this, front() below would be the question of the first run.
    boxes.clear();
    answer = ui::Answer::no;
    edit([&](CGenericPrinterDlg& d) {
        d.controls().click(delete_printer);
        EXPECT_TRUE(d.isVisible()) << "No keeps the dialog";
        answer = ui::Answer::yes;
        d.controls().click(delete_printer);
    });
    EXPECT_EQ(boxes.front().text, get_text(112));
    // Buttons count from 0, so 1 is the second one.
    EXPECT_EQ(boxes.front().default_button, 1) << "Enter answers No";
    EXPECT_EQ(list.get(id), nullptr);
    EXPECT_TRUE(heard<PrinterList::RemoveItemMessage>());
    EXPECT_TRUE(list.get_order().empty());
    PrinterList reloaded;
    reloaded.set_name_and_load(list_path());
    EXPECT_TRUE(reloaded.get_order().empty()) << "the list was saved without it";
}

// Two causes lock the same controls: a copy that may not be edited, and a role without the right.
// They differ at OK, which still closes the read-only dialog but is disabled for the guest.
TEST_F(PrinterSettingsDialogTest, AReadOnlyCopyAndAUserWithoutTheRightChangeNothing) {
    struct Case {
        const char* name;
        bool editable;
        int32_t role;
        bool ok_enabled;
    };
    const Case cases[] = {{"a copy while another holds the printer", false, 0, true},
                          {"a guest", true, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        get_roles().set_current_role(c.role);
        // checkout() reserves the printer, and the dialog has to check it in when it closes. get()
        // reserves nothing and returns a copy that the loop deletes itself.
        Printer* copy = c.editable ? list.checkout(id) : list.get(id);
        // The third argument says whether the printer is new, the last whether the copy may be
        // changed.
        CGenericPrinterDlg dialog(nullptr, nullptr, false, copy, c.editable);
        auto watch = widget_test::when_modal_opens([&](QWidget*) {
            ui::ControlMap& m = dialog.controls();
            for (int control : {active, media_type, media_size, reset_count, delete_printer})
                EXPECT_FALSE(m.is_enabled(control)) << control;
            EXPECT_EQ(m.is_enabled(ui::id_ok), c.ok_enabled);
            EXPECT_TRUE(m.is_enabled(timeout)) << "looked at, never applied";
            m.choose(timeout, 0);
            m.click(reset_count);
            m.click(ui::id_ok);
            // The guest's OK is disabled and closes nothing, so Cancel has to, or DoModal() would
            // not return.
            if (dialog.isVisible())
                m.click(ui::id_cancel);
        });
        dialog.DoModal();
        if (!c.editable)
            delete copy; // a plain copy stays its caller's
        EXPECT_EQ(stored()->get_timeout(), 45);
        EXPECT_EQ(stored()->get_print_count(), 12);
        EXPECT_FALSE(checked_out());
        EXPECT_TRUE(boxes.empty());
    }
}

TEST_F(PrinterSettingsDialogTest, ANewPrinterIsNamedOnOkAndLeftToItsCaller) {
    // The printer lives on the stack: the dialog may write into it but must neither delete it nor
    // add it to the list.
    Printer printer(*type);
    CGenericPrinterDlg dialog(nullptr, nullptr, true, &printer, true);
    auto watch = widget_test::when_modal_opens([&](QWidget*) {
        ui::ControlMap& c = dialog.controls();
        EXPECT_FALSE(c.is_shown(name_label));
        EXPECT_EQ(c.get_text(name_edit), L"Scripted Type") << "the plug-in type proposes the name";
        EXPECT_FALSE(c.is_shown(delete_printer));
        EXPECT_FALSE(c.is_enabled(calibration));
        EXPECT_FALSE(c.is_enabled(page_alignment));
        widget_test::render(dialog, "printer settings, a new printer");
        c.set_text(name_edit, L"Second Press");
        c.click(ui::id_ok);
    });
    EXPECT_EQ(dialog.DoModal(), ui::id_ok);
    EXPECT_EQ(printer.get_name(), L"Second Press");
    EXPECT_EQ(list.get_order().size(), 1u) << "the caller adds it";
}

TEST_F(PrinterSettingsDialogTest, ATypeWithOnlyManualFeedsIsRefusedAndTheDialogCloses) {
    // The listed printer goes before its type is unloaded. The new PPD must be written before
    // load_types(), so that the type used below comes from it.
    list.remove(id, nullptr);
    // The one input slot is the manual feed, which the dialog does not count as a tray, so nothing
    // is left to list.
    write_ppd("TestPress.ppd",
              "*% Device Name: Test Press\n*% PPD Version: 1.0\n*DefaultInputSlot: Manual\n"
              "*InputSlot Manual/Manual: \"m\"\n*DefaultMediaType: Plain\n"
              "*MediaType Plain/Plain Paper: \"p\"\n*DefaultPageSize: Letter\n"
              "*PageSize Letter/Letter: \"l\"\n");
    unload_printer_types();
    load_types();
    Printer printer(*type);
    CGenericPrinterDlg dialog(nullptr, nullptr, true, &printer, true);
    // No callback plays the user here; the dialog has to end its own modal loop.
    EXPECT_EQ(dialog.DoModal(), ui::id_cancel) << "closed by itself";
    // The box breaks the text with \r\n. In the log line below, the blank and these two characters
    // appear as three blanks.
    const std::wstring text =
        std::wstring(L"System initialization failed.  The exception message was: \r\n") +
        L"The PPD for the selected device does not define any trays.";
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, text);
    // The log keeps each line on one line.
    log.expect_error_line(
        std::wstring(L"System initialization failed.  The exception message was:   ") +
        L"The PPD for the selected device does not define any trays.");
}

} // namespace
