// The printer settings dialog's calibration: its menu, the calibration
// program started, and what the program's messages do while it runs.
//
// States: idle; launched (the program started, printing paused, the wait
// cursor on); running (its start reported: the dialog and the four status
// windows disabled and hidden); then idle again by its finish or by its end
// without one, either of which switches printing on and brings the windows
// and the dialog back. Log lines come in any state. Only the program this
// dialog started is heard, and only while it runs (CalibrationRun.h).
#include "Win/dialogs/CGenericPrinterDlg.h"

#include "Win/dialogs/CalibrationRun.h"
#include "Win/dialogs/CalibrationSetupDialog.h"
#include "Win/layer/Menus.h"
#include "Win/layer/MessageBox.h"
#include "Win/views/CHalvion6Doc.h"
#include "core/CoreLog.h"
#include "core/HalvionPrefs.h"
#include "foundation/ProgramPaths.h"
#include "foundation/TextCatalogue.h"
#include "platform/CalibrationChannel.h"
#include "printers/Printer.h"
#include "printers/PrinterType.h"

#include <QApplication>
#include <QWidget>

namespace {

constexpr int32_t start_warning = 117;
constexpr int32_t start_failed = 119;
constexpr int32_t ended_early_text = 190;

// The order the windows are hidden in; they come back in the other order.
constexpr DocumentWindow hidden_in_order[] = {DocumentWindow::job_log, DocumentWindow::system_log,
                                              DocumentWindow::rip_status,
                                              DocumentWindow::printer_status};
constexpr DocumentWindow shown_in_order[] = {DocumentWindow::rip_status,
                                             DocumentWindow::printer_status,
                                             DocumentWindow::job_log, DocumentWindow::system_log};

} // namespace

const wchar_t* const CGenericPrinterDlg::calibration_program = L"Calibrate";

void CGenericPrinterDlg::OnMenuCommand(uint32_t id) {
    if (id == calibration_cmd::perform)
        OnPerformCalibration();
    else if (id == calibration_cmd::setup)
        OnCalibrationSetup();
}

void CGenericPrinterDlg::OnCalibration() {
    if (!permission_)
        return;
    QWidget* button = controls().control(printer_dialog_id::calibration);
    if (button == nullptr)
        return;
    const QPoint corner = button->mapToGlobal(QPoint(button->width(), 0));
    class MenuTarget final : public ui::ICommandTarget {
    public:
        explicit MenuTarget(CGenericPrinterDlg& dialog) : dialog_(dialog) {}
        bool has_command(uint32_t id) const override {
            return id == calibration_cmd::perform || id == calibration_cmd::setup;
        }
        void on_command(uint32_t id) override { dialog_.OnMenuCommand(id); }

    private:
        CGenericPrinterDlg& dialog_;
    } target(*this);
    ui::CommandRouter router;
    router.add_target(&target);
    ui::track_popup_menu({ui::command(calibration_cmd::perform, L"Perform Printer Calibration ..."),
                          ui::command(calibration_cmd::setup, L"Printer Calibration Setup ...")},
                         router, corner.x(), corner.y());
}

void CGenericPrinterDlg::OnCalibrationSetup() {
    CalibrationSetupDialog(this, *printer_, editable_).do_modal();
}

void CGenericPrinterDlg::set_wait_cursor(bool on) {
    if (on == wait_cursor_)
        return;
    wait_cursor_ = on;
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void CGenericPrinterDlg::set_printing(int on) {
    if (document_ != nullptr)
        document_->SetPrinting(on);
}

void CGenericPrinterDlg::OnPerformCalibration() {
    // One run at a time: a second would not be heard.
    if (calibration_ && calibration_->active())
        return;
    if (ui::message_box(this, get_text(start_warning), L"",
                        {ui::Buttons::ok_cancel, ui::Icon::warning, 0}) != ui::Answer::ok)
        return;
    // The program of our own folder, whatever the search path says; each
    // argument one entry, whatever quotes or commas a name holds.
    const std::vector<std::wstring> argv = {
        get_program_folder() + calibration_program, type_->get_device_name(), printer_->get_name(),
        the_prefs != nullptr ? the_prefs->get_language() : std::wstring()};
    set_wait_cursor(true);
    // Paused before the program starts: one that ends at once reports its
    // end from inside start, and that switches printing on again.
    set_printing(0);
    calibration_ = std::make_unique<CalibrationRun>(CalibrationRun::Events{
        [this](uint32_t code, const std::wstring& text) { OnCalibrationMessage(code, text); },
        [this] { OnCalibrationEndedEarly(); }});
    if (!calibration_->start(argv)) {
        const std::wstring text =
            format_text2(start_failed, argv.front(), calibration_->failure_reason());
        calibration_.reset();
        set_wait_cursor(false);
        ui::message_box(this, text, L"", {ui::Buttons::ok, ui::Icon::none, 0});
        log_error_line(text);
    }
}

void CGenericPrinterDlg::show_status_windows(bool on) {
    if (document_ == nullptr)
        return;
    for (DocumentWindow kind : on ? shown_in_order : hidden_in_order) {
        IDocumentWindow* window = document_->GetWindow(kind);
        QWidget* widget = window != nullptr ? window->window_widget() : nullptr;
        if (widget == nullptr)
            continue;
        widget->setEnabled(on);
        if (on)
            widget->showNormal();
        else
            widget->hide();
    }
}

void CGenericPrinterDlg::OnCalibrationMessage(uint32_t code, const std::wstring& text) {
    switch (code) {
    case calibration_channel::started:
        set_printing(0);
        setEnabled(false);
        show_status_windows(false);
        set_wait_cursor(false);
        break;
    case calibration_channel::log_error:
    case calibration_channel::log_info:
        // A text that could not be read is no line.
        if (!text.empty()) {
            if (code == calibration_channel::log_error)
                log_error_line(text);
            else
                log_info_line(text);
        }
        break;
    default:
        end_calibration();
    }
}

void CGenericPrinterDlg::OnCalibrationEndedEarly() {
    log_error_line(get_text(ended_early_text));
    end_calibration();
}

void CGenericPrinterDlg::end_calibration() {
    set_printing(1);
    show_status_windows(true);
    set_wait_cursor(false);
    setEnabled(true);
    raise();
    activateWindow();
}
