// Modal dialogs with data exchange by control id, tabbed pages that refuse to
// be left, and message boxes: each answered from inside its event loop as a
// user would.

#include "WidgetTests.h"

#include "Win/layer/ComboBox.h"
#include "Win/layer/Dialog.h"
#include "Win/layer/MessageBox.h"
#include "Win/layer/PropertySheet.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace ui;

// A one-line prompt: a name of at most 31 characters and a number of copies.
class PromptDialog : public Dialog {
public:
    // Each widget has the dialog as its Qt parent and is deleted with it, so the raw pointers are
    // valid only while the dialog lives. The ids given to add_control are the ones
    // do_data_exchange uses to find the edits.
    PromptDialog() {
        name_edit = new QLineEdit(this);
        copies_edit = new QLineEdit(this);
        auto* ok = new QPushButton(QStringLiteral("OK"), this);
        add_control(1072, name_edit);
        add_control(1073, copies_edit);
        add_control(id_ok, ok);
    }

    std::wstring name = L"Proof";
    int32_t copies = 1;
    QLineEdit* name_edit;
    QLineEdit* copies_edit;

protected:
    void do_data_exchange(DataExchange& dx) override {
        dx.text(1072, name);
        dx.max_chars(1072, name, 31);
        dx.text(1073, copies);
    }
};

class DialogTest : public widget_test::WidgetTest {};

TEST_F(DialogTest, OkKeepsADialogOpenUntilItsValuesPass) {
    PromptDialog dialog;
    std::vector<std::wstring> complaints;
    // This is kept outside the callback that fills it, so that the watch for the complaint box
    // lives on after that callback's own scope ends.
    widget_test::ModalWatch complaint_watch;
    // do_modal does not return until the dialog closes, so everything the user does has to be set
    // up before it is called.
    auto watch = widget_test::when_modal_opens([&](QWidget* modal) {
        ASSERT_EQ(modal, &dialog);
        EXPECT_EQ(dialog.name_edit->text(), QStringLiteral("Proof")) << "loaded before it shows";
        EXPECT_EQ(dialog.name_edit->maxLength(), 31);
        dialog.name_edit->setText(QStringLiteral("Second"));
        dialog.copies_edit->setText(QStringLiteral("two"));
        // The watch must be in place before the click on OK below, because that click brings up
        // the complaint. The callback answers the box, corrects "two" to "2" and presses the
        // dialog's OK again, which this time closes it.
        complaint_watch = widget_test::when_modal_opens([&](QWidget* box) {
            complaints.push_back(static_cast<QMessageBox*>(box)->text().toStdWString());
            widget_test::click_button(box, L"OK");
            EXPECT_TRUE(dialog.isVisible()) << "the dialog stays open";
            dialog.copies_edit->setText(QStringLiteral("2"));
            widget_test::click_button(&dialog, L"OK");
        });
        widget_test::click_button(&dialog, L"OK");
    });
    EXPECT_EQ(dialog.do_modal(), id_ok);
    EXPECT_EQ(complaints, std::vector<std::wstring>{L"Enter a whole number."});
    EXPECT_EQ(dialog.name, L"Second");
    EXPECT_EQ(dialog.copies, 2);
}

TEST_F(DialogTest, EscapeCancelsAndLeavesTheValuesAlone) {
    PromptDialog dialog;
    auto watch = widget_test::when_modal_opens([&](QWidget*) {
        dialog.name_edit->setText(QStringLiteral("Changed"));
        // The edit already holds "Changed", but cancelling runs no save, so the dialog's name must
        // still be "Proof".
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(dialog.do_modal(), id_cancel);
    EXPECT_EQ(dialog.name, L"Proof");
}

// A page that refuses to be left while its edit is empty.
class NamePage : public PropertyPage {
public:
    NamePage(const std::wstring& title, std::vector<std::string>& events)
        : PropertyPage(title), events_(events) {
        edit = new QLineEdit(this);
        add_control(1, edit);
    }
    bool on_set_active() override {
        events_.push_back("show " + title_text());
        return PropertyPage::on_set_active();
    }
    // The base call comes first because it brings the edit's text into value; testing value before
    // it would judge the old text. The outcome is logged either way, so the test sees refusals
    // too.
    bool on_kill_active() override {
        const bool leave = PropertyPage::on_kill_active() && !value.empty();
        events_.push_back((leave ? "leave " : "stay ") + title_text());
        return leave;
    }
    // This runs only after the sheet accepted OK, and for every page, whichever is in front.
    void on_ok() override { events_.push_back("ok " + title_text()); }

    std::wstring value;
    QLineEdit* edit;

protected:
    void do_data_exchange(DataExchange& dx) override { dx.text(1, value); }

private:
    std::string title_text() const { return QString::fromStdWString(title()).toStdString(); }
    std::vector<std::string>& events_;
};

TEST_F(DialogTest, APageThatRefusesToBeLeftStaysInFrontAndOkAsksItToo) {
    // Both pages append to this one list through a reference, which gives one sequence across the
    // pages. It is declared before them so that it outlives them.
    std::vector<std::string> events;
    NamePage printer(L"Printer", events), summary(L"Summary", events);
    PropertySheet sheet(L"Print File");
    sheet.add_page(&printer);
    sheet.add_page(&summary);
    auto watch = widget_test::when_modal_opens([&](QWidget*) {
        // Printer's value is still empty, so its on_kill_active refuses and the sheet has to bring
        // tab 0 back to the front.
        sheet.tabs().setCurrentIndex(1); // the user turns to Summary with Printer empty
        EXPECT_EQ(sheet.tabs().active_index(), 0);
        printer.edit->setText(QStringLiteral("Press"));
        sheet.tabs().setCurrentIndex(1);
        EXPECT_EQ(sheet.tabs().active_index(), 1);
        widget_test::click_button(&sheet, L"OK"); // Summary is empty: refused
        summary.edit->setText(QStringLiteral("Done"));
        widget_test::click_button(&sheet, L"OK");
    });
    EXPECT_EQ(sheet.do_modal(), id_ok);
    // OK asks only the page in front: Summary stays once and leaves once, while Printer, left
    // earlier, is not asked again. After that the pages get on_ok in the order they were added,
    // and no page gets it on the refused click.
    EXPECT_EQ(events, (std::vector<std::string>{"show Printer", "stay Printer", "leave Printer",
                                                "show Summary", "stay Summary", "leave Summary",
                                                "ok Printer", "ok Summary"}));
    EXPECT_EQ(printer.value, L"Press");
}

TEST_F(DialogTest, AYesNoQuestionHasNoAsItsDefault) {
    struct Case {
        const char* name;
        std::function<void(QWidget*)> act;
        Answer answer;
    };
    const Case cases[] = {
        {"Enter takes the default", [](QWidget* box) { QTest::keyClick(box, Qt::Key_Return); },
         Answer::no},
        {"Escape closes as No", [](QWidget* box) { QTest::keyClick(box, Qt::Key_Escape); },
         Answer::no},
        {"Yes clicked", [](QWidget* box) { widget_test::click_button(box, L"Yes"); }, Answer::yes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::wstring caption;
        // The caption is copied while the box is open, since the box is only at hand inside the
        // callback.
        auto watch = widget_test::when_modal_opens([&](QWidget* box) {
            caption = box->windowTitle().toStdWString();
            c.act(box);
        });
        EXPECT_EQ(ask_yes_no(nullptr, L"Clear the job log?", L"Job Log"), c.answer);
        EXPECT_EQ(caption, L"Job Log");
    }
    // Escape depends on the buttons: with a Cancel button it answers cancel, while the yes or no
    // question above answers no.
    auto watch =
        widget_test::when_modal_opens([](QWidget* box) { QTest::keyClick(box, Qt::Key_Escape); });
    EXPECT_EQ(message_box(nullptr, L"Stop?", L"", {Buttons::yes_no_cancel, Icon::question, 0}),
              Answer::cancel);
}

// A tray list and a copies edit, the user's choices noted.
class TrayDialog : public Dialog {
public:
    explicit TrayDialog(bool sorted) {
        add_control(1020, tray = new ComboBox(this, {sorted, false}));
        add_control(1080, new QLineEdit(this));
        add_control(1090, new QLineEdit(this));
        add_control(id_ok, new QPushButton(QStringLiteral("OK"), this));
    }
    ComboBox* tray;
    std::vector<int> chosen;
    int32_t copies = 1;
    int32_t sets = 1;

protected:
    // The index is read at the moment of the notice, so chosen holds where the entry stood when it
    // was picked. Tests take an empty list as proof that no user choice was reported.
    void on_selection_change(int id) override { chosen.push_back(controls().get_selection(id)); }
    // Only copies has a range; sets just has to be a whole number. The tray list takes no part in
    // the exchange.
    void do_data_exchange(DataExchange& dx) override {
        dx.text(1080, copies);
        dx.range(1080, copies, 1, 999);
        dx.text(1090, sets);
    }
};

TEST_F(DialogTest, SortedAndUnsortedCombosTakeTheirEntriesWithoutChoosingOne) {
    struct Case {
        const char* name;
        bool sorted;
        std::vector<std::wstring> shown;
        // In the sorted row Tray2 goes in at 0, tray1 before it at 0 and Manual before both at 0.
        // The second Tray2 goes after its equal, at 3. An index returned earlier can therefore be
        // out of date after the next add.
        std::vector<int> indexes; // where each entry went as it was added
    };
    const Case cases[] = {
        {"unsorted keeps the order of adding",
         false,
         {L"Tray2", L"tray1", L"Manual", L"Tray2"},
         {0, 1, 2, 3}},
        {"sorted without case, equal texts in their order",
         true,
         {L"Manual", L"tray1", L"Tray2", L"Tray2"},
         {0, 0, 0, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrayDialog dialog(c.sorted);
        ControlMap& controls = dialog.controls();
        std::vector<int> indexes;
        for (const wchar_t* text : {L"Tray2", L"tray1", L"Manual", L"Tray2"})
            indexes.push_back(controls.add_item(1020, text));
        EXPECT_EQ(indexes, c.indexes);
        std::vector<std::wstring> shown;
        for (int i = 0; i < controls.item_count(1020); ++i)
            shown.push_back(controls.item_text(1020, i));
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(controls.get_selection(1020), -1) << "adding entries chooses none";
        EXPECT_TRUE(dialog.chosen.empty());

        controls.set_selection(1020, 1);
        EXPECT_TRUE(dialog.chosen.empty()) << "the code's own selection is no choice of the user's";
        // In the sorted list "Automatic" goes to the top and moves the chosen tray1 from index 1
        // to 2; in the unsorted one it goes to the end. The check is on the text because the index
        // may change.
        controls.add_item(1020, L"Automatic");
        EXPECT_EQ(controls.get_text(1020), c.shown[1]) << "an entry added keeps the one chosen";
        // Unlike set_selection, choose_text acts as the user and is reported, so chosen gets its
        // first entry here. Manual is then at 2 in the unsorted list and at 1 in the sorted one.
        ASSERT_TRUE(controls.choose_text(1020, L"Manual"));
        EXPECT_EQ(dialog.chosen, std::vector<int>{controls.get_selection(1020)});
        controls.enable(1020, false);
        EXPECT_FALSE(controls.choose(1020, 0)) << "a disabled list takes no choice";
        controls.clear_items(1020);
        EXPECT_EQ(controls.item_count(1020), 0);
        // Still one entry: neither the refused choice nor emptying the list was reported as a
        // choice.
        EXPECT_EQ(dialog.chosen.size(), 1u);
    }
}

TEST_F(DialogTest, TheFirstBadValueHasTheFocusWhenItsComplaintIsAnswered) {
    TrayDialog dialog(false);
    std::vector<std::wstring> complaints;
    // The handler answers in place of a real box, so the callback below can go straight on after
    // each click without a second modal window to deal with.
    set_message_box_handler(
        [&](QWidget*, const std::wstring& text, const std::wstring&, BoxStyle style) {
            EXPECT_EQ(style.icon, Icon::warning);
            complaints.push_back(text);
            return Answer::ok;
        });
    auto watch = widget_test::when_modal_opens([&](QWidget*) {
        dialog.controls().set_text(1080, L"1000");
        dialog.controls().set_text(1090, L"many");
        // The focus starts on the second bad field, so finding it on 1080 after the click shows
        // that the failed exchange moved it.
        dialog.controls().focus(1090);
        ASSERT_TRUE(dialog.controls().click(id_ok));
        EXPECT_TRUE(dialog.controls().has_focus(1080)) << "the first of the two bad values";
        dialog.controls().set_text(1080, L"2");
        // 1080 now passes with 2, so the exchange gets as far as "many" in 1090 and complains
        // about that. Only the third click finds both values good and ends do_modal.
        dialog.controls().click(id_ok);
        EXPECT_TRUE(dialog.controls().has_focus(1090));
        dialog.controls().set_text(1090, L"3");
        dialog.controls().click(id_ok);
    });
    EXPECT_EQ(dialog.do_modal(), id_ok);
    // The handler refers to this test's local complaints, so it must be taken out before the test
    // ends; a later box would otherwise call it with a dead reference.
    set_message_box_handler({});
    EXPECT_EQ(complaints, (std::vector<std::wstring>{L"Enter a whole number from 1 to 999.",
                                                     L"Enter a whole number."}));
    EXPECT_EQ(dialog.copies, 2);
    EXPECT_EQ(dialog.sets, 3);
}

} // namespace
