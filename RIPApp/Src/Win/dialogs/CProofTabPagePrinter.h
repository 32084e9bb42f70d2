#pragma once
// CProofTabPagePrinter: the Printer page, the first tab of every job-settings
// dialog. Its five lists choose the printer type, the resolution, the input
// tray, the media type and the media size from the option model's lists 0
// to 4; each choice goes into the settings copy at once and cascades
// through the model, which may change the later choices to fit. Only
// "Require Calibration" waits for the page to be saved. A list of exactly
// one printer type (or one resolution) shows as a plain text in its place.
//
// The one refusal: a manual-feed tray while duplexing is on; the tray shown
// before stays and the copy is unchanged.
//
// User-interface thread only.

#include "Win/dialogs/WinRIPPropertyPage.h"

#include <string>

class IPrinterTypeAccess;

namespace printer_page_id {
constexpr int tray = 1020;
constexpr int media_type = 1019;
constexpr int media_size = 1032;
constexpr int require_calibration = 1038;
constexpr int resolution_name = 1043;
constexpr int resolution = 1044;
constexpr int printer = 1046;
constexpr int printer_name = 1048;
} // namespace printer_page_id

class CProofTabPagePrinter : public WinRIPPropertyPage {
public:
    CProofTabPagePrinter();

    void load_page() override;
    bool save_page() override;

protected:
    void do_data_exchange(ui::DataExchange& dx) override;
    void on_selection_change(int id) override;

private:
    void printer_chosen();
    void resolution_chosen();
    void tray_chosen();
    // A media type or size: its list's value for the text shown.
    void list_choice(int32_t kind, const std::wstring& text);

    // The copy's printer type at the last load; null when it is not loaded.
    IPrinterTypeAccess* printer_type_ = nullptr;
    std::wstring printer_;
    std::wstring printer_name_;
    std::wstring resolution_;
    std::wstring resolution_name_;
    std::wstring tray_;
    std::wstring media_type_;
    std::wstring media_size_;
    int require_calibration_ = 0;
};
