#pragma once
// What the printer settings and calibration dialog tests share: the printer
// tests' world (a PPD of three trays, "Tray1", "Manual" and "Tray2", where
// Tray 2 takes no A4; a scripted plug-in; the English catalogue; a program
// folder and a system log of the test's own) with a real Printer List made
// the core's, one listed printer "Proofer" (Tray 2 loaded with Commercial A4,
// time-out 45, 12 pages printed), and every message box answered and noted.

#include "PrinterFixture.h"
#include "WidgetTests.h"

#include "Win/dialogs/CGenericPrinterDlg.h"
#include "Win/layer/ListControl.h"
#include "Win/layer/MessageBox.h"
#include "core/CoreObjects_private.h"
#include "foundation/HvObject.h"
#include "foundation/MessageQueue.h"
#include "printers/PrinterList.h"
#include "support/WidePath.h"

#include <QHeaderView>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CHalvion6Doc;

namespace printer_dialog_test {

using Texts = std::vector<std::wstring>;
using printer_test::PrinterFixture;

// Tray 2 takes no A4.
inline const char* constrained_ppd = "*% Device Name: Test Press\n"
                                     "*% PPD Version: 1.0\n"
                                     "*DefaultInputSlot: Tray1\n"
                                     "*InputSlot Tray1/Tray 1: \"1\"\n"
                                     "*InputSlot Manual/Manual: \"m\"\n"
                                     "*InputSlot Tray2/Tray 2: \"2\"\n"
                                     "*DefaultMediaType: Plain\n"
                                     "*MediaType Plain/Plain Paper: \"p\"\n"
                                     "*MediaType Commercial/Commercial: \"c\"\n"
                                     "*DefaultPageSize: Letter\n"
                                     "*PageSize Letter/Letter: \"l\"\n"
                                     "*PageSize A4/A4: \"a\"\n"
                                     "*UIConstraints: *InputSlot Tray2 *PageSize A4\n"
                                     "*UIConstraints: *PageSize A4 *InputSlot Tray2\n";

struct Box {
    std::wstring text;
    ui::Buttons buttons;
    int default_button = 0;
};

// Every heading and item text of the list fits its column.
inline void expect_texts_whole(ui::ListControl& list) {
    for (int c = 0; c < list.column_count(); ++c) {
        SCOPED_TRACE(c);
        EXPECT_GE(list.column_width(c), list.header()->sectionSizeHint(c)) << "the heading is cut";
        for (int i = 0; i < list.item_count(); ++i)
            EXPECT_GT(list.column_width(c), list.fontMetrics().horizontalAdvance(
                                                QString::fromStdWString(list.item_text(i, c))))
                << "the text of row " << i << " is cut";
    }
}

class PrinterDialogFixture : public printer_test::PrinterFixture {
protected:
    PrinterDialogFixture() : queue_(new HvObject<MessageQueue>(100), false) {
        widget_test::application();
        write_ppd("TestPress.ppd", constrained_ppd);
        unload_printer_types();
        type_object->features = {{1, 1}, {10, 1}, {18, 1}};
        load_types();
        list.set_name_and_load(list_path());
        log.expect_new_list_file(list_path());
        core_state().printer_list = &list;
        ui::set_message_box_handler(
            [this](QWidget*, const std::wstring& text, const std::wstring&, ui::BoxStyle style) {
                boxes.push_back({text, style.buttons, style.default_button});
                if (style.buttons == ui::Buttons::yes_no)
                    return answer;
                return style.buttons == ui::Buttons::ok_cancel ? ok_cancel_answer : ui::Answer::ok;
            });
        auto* printer = new Printer(*type);
        printer->set_name(L"Proofer");
        printer->set_slot_media_type(L"Tray2", L"Commercial");
        printer->set_slot_page_size(L"Tray2", L"A4"); // no longer allowed there
        printer->set_timeout(45);
        printer->add_print_count(12);
        id = printer->get_id();
        list.add(id, printer);
        list.add_listener(queue_.get());
        calls();
    }
    ~PrinterDialogFixture() override {
        ui::set_message_box_handler({});
        core_state().printer_list = nullptr;
        list.remove_listeners();
        list.clear();
    }

    std::wstring list_path() const { return test_support::wide(program / "plist.dat"); }
    std::unique_ptr<Printer> stored() { return std::unique_ptr<Printer>(list.get(id)); }
    bool checked_out() {
        Printer* copy = list.checkout(id);
        if (copy == nullptr)
            return true;
        list.undo_checkout(id, copy);
        return false;
    }
    // The dialog on the listed printer's checked-out copy; act runs inside it and ends it.
    int edit(const std::function<void(CGenericPrinterDlg&)>& act,
             CHalvion6Doc* document = nullptr) {
        Printer* copy = list.checkout(id);
        EXPECT_NE(copy, nullptr);
        CGenericPrinterDlg dialog(nullptr, document, false, copy, true);
        auto watch = widget_test::when_modal_opens([&](QWidget*) { act(dialog); });
        return dialog.DoModal();
    }
    static Texts items(ui::ControlMap& c, int id) {
        Texts texts;
        for (int i = 0; i < c.item_count(id); ++i)
            texts.push_back(c.item_text(id, i));
        return texts;
    }
    static std::wstring shown(ui::ControlMap& c, int id) {
        return c.get_selection(id) >= 0 ? c.item_text(id, c.get_selection(id)) : L"(none)";
    }
    // Whether the list told its listeners of a change of kind M since the last call.
    template <class M>
    bool heard() {
        bool found = false;
        while (queue_->has_messages()) {
            const std::unique_ptr<Message> message(queue_->get());
            found = dynamic_cast<M*>(message.get()) != nullptr || found;
        }
        return found;
    }

    PrinterList list;
    int32_t id = 0;
    std::vector<Box> boxes;
    ui::Answer answer = ui::Answer::yes;
    ui::Answer ok_cancel_answer = ui::Answer::ok;
    InterfacePtr<HvObject<MessageQueue>> queue_;
};

} // namespace printer_dialog_test
