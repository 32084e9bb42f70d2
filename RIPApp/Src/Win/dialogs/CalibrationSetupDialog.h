#pragma once
// CalibrationSetupDialog: the "Printer Calibration Setup" dialog of one
// printer: per media type of its PPD but "Transparency", how long ago it
// was calibrated, whether that calibration is still current, the interval
// in days within which it must be calibrated again, and the media the
// calibration recorded; the selected row's interval is edited, and a
// current calibration can be reset (its profile rewritten at once, not
// undone by Cancel). OK writes every row's interval into the printer, the
// printer settings dialog's copy; Cancel writes none.
//
// The age of a calibration is counted from the clock given (the system's by
// default), in days; a media type without a readable profile is never
// calibrated (99999 days). Rows are read once, at opening. The column widths
// live in the profile ("CalibrationStatusColumn00" to "...04" in "Settings").
//
// User-interface thread only.

#include "Win/layer/Dialog.h"
#include "Win/layer/ImageList.h"

#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Printer;
class PrinterType;

namespace ui {
class ListControl;
}

namespace calibration_setup_id {
constexpr int interval = 1080;
constexpr int reset = 1283;
constexpr int status_list = 1317;
} // namespace calibration_setup_id

class CalibrationSetupDialog : public ui::Dialog {
public:
    using Clock = std::function<std::time_t()>;

    struct Row {
        std::wstring keyword;
        std::wstring name;
        float days = 0;
        int32_t interval = 0;
        std::wstring calibrated_media;
        int icon = 0;
        bool current() const { return float(interval) >= days; }
    };

    CalibrationSetupDialog(QWidget* parent, Printer& printer, bool editable, Clock clock = {});
    ~CalibrationSetupDialog() override;

    const std::vector<Row>& rows() const { return rows_; }
    ui::ListControl& status_list() { return *list_; }

protected:
    void on_init_dialog() override;
    void on_command(int id) override;
    void on_ok() override;
    void done(int result) override;

private:
    void RefreshStatusList();
    void SyncSelection();
    void OnChangeInterval();
    void OnReset();
    bool reset_profile(const Row& row);

    Printer& printer_;
    PrinterType& type_;
    bool editable_;
    Clock clock_;
    std::vector<Row> rows_;
    int selected_ = -1;
    ui::ListControl* list_;
    std::unique_ptr<ui::ImageList> images_;
};
