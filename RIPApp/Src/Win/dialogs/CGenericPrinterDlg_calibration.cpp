// The printer settings dialog's calibration menu.
#include "Win/dialogs/CGenericPrinterDlg.h"

#include "Win/dialogs/CalibrationRun.h"
#include "Win/layer/Menus.h"
#include "Win/views/StandInDialogs.h"

#include <QWidget>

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

void CGenericPrinterDlg::OnCalibrationSetup() { show_dialog_not_built(this, L"Printer calibration setup"); }

void CGenericPrinterDlg::OnPerformCalibration() { show_dialog_not_built(this, L"Printer calibration"); }
