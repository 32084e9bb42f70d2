#pragma once
// CGenericPrinterDlg: the "Printer Settings" dialog of one printer: its name
// (a new printer's only), whether it is active, the job time-out the plug-in
// gets, the media type and size loaded in each tray, the page counters, and
// the ways to the page alignment, the calibration and the printer's deletion.
//
// The printer: a new one (the caller adds it to the Printer List after OK and
// deletes it otherwise), the list's checked-out copy (editable), or a plain
// copy while the printer is checked out elsewhere (read-only; the caller
// frees it). While a checked-out copy is open, one print pipeline (an
// alignment form's) may share it (use limit 2). When the dialog has closed,
// whatever ended it, the copy goes back to the list: removed after Delete,
// else checked in, and the list saved. A removal waits for no one: while
// the pipeline still holds its use the printer is not deleted (the operator
// is told) and the copy is checked in as after Cancel, so nobody is left
// holding a freed printer.
//
// Trays: every input slot of the printer type but the manual feeds. Each
// tray's media text and size keyword are kept in working arrays while
// another tray is shown; Apply writes every tray, not only the shown one. A
// value a tray no longer allows shows nothing and is stored empty once that
// tray has been read back.
//
// Rights: without right 34 OK, Active, the media lists and the changing
// buttons are off and the handlers do nothing.
//
// Calibration (CGenericPrinterDlg_calibration.cpp): the menu of button 1099,
// the calibration program started and followed while it runs.
//
// User-interface thread only.

#include "Win/layer/Dialog.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CHalvion6Doc;
class Printer;
class PrinterType;

namespace printer_dialog_id {
constexpr int name_edit = 1080;
constexpr int name_label = 1088;
constexpr int type = 1089;
constexpr int connection = 1090;
constexpr int active = 1091;
constexpr int print_count = 1092;
constexpr int more_options = 1093;
constexpr int reset_count = 1094;
constexpr int contents = 1095;
constexpr int media_type = 1096;
constexpr int media_size = 1097;
constexpr int delete_printer = 1098;
constexpr int calibration = 1099;
constexpr int page_alignment = 1100;
constexpr int gray_count = 1309;
constexpr int cmyk_count = 1310;
constexpr int timeout = 1378;
} // namespace printer_dialog_id

// The calibration menu's commands.
namespace calibration_cmd {
constexpr uint32_t perform = 33837;
constexpr uint32_t setup = 33838;
} // namespace calibration_cmd

class CGenericPrinterDlg : public ui::Dialog {
public:
    // The job time-outs offered, in list order, with their catalogue texts.
    struct TimeoutChoice {
        int32_t value;
        uint32_t text;
    };
    static const std::vector<TimeoutChoice>& timeout_choices();

    // document may be null (no printing switch or status windows to touch).
    CGenericPrinterDlg(QWidget* parent, CHalvion6Doc* document, bool new_printer, Printer* printer,
                       bool editable);
    ~CGenericPrinterDlg() override;

    // Runs the dialog and, once it has closed, gives a checked-out copy back
    // to the Printer List. IDOK (1) after OK, else IDCANCEL (2).
    int DoModal();

    bool is_deleted() const { return deleted_; }
    // A command of the calibration menu, as choosing it runs it.
    void OnMenuCommand(uint32_t id);
    // The calibration program's file in the program folder.
    static const wchar_t* const calibration_program;
    // What the running calibration program said (calibration_channel codes),
    // and its end before it said it had finished.
    void OnCalibrationMessage(uint32_t code, const std::wstring& text);
    void OnCalibrationEndedEarly();
    bool calibration_running() const;

protected:
    void on_init_dialog() override;
    void on_command(int id) override;
    void on_selection_change(int id) override;
    void on_ok() override;

private:
    friend class CalibrationRun;

    void init_controls();
    void build_trays();
    void show_counts();
    void ShowTray();
    // The shown tray's media text and size keyword into the working arrays.
    void read_tray();
    bool ApplySettings(bool commit);
    void OnSelchangeContents();
    void OnSelchangeMediaType();
    void OnResetPrintCount();
    void OnMoreOptions();
    void OnDelete();
    void OnPageAlignment();
    void report_open_failure(const std::wstring& text);
    // The close-time list work of a checked-out copy.
    void PostNcDestroy();
    bool editing_allowed() const { return permission_ && editable_; }

    // Calibration (CGenericPrinterDlg_calibration.cpp).
    void OnCalibration();
    void OnCalibrationSetup();
    void OnPerformCalibration();
    void end_calibration();
    void show_status_windows(bool on);
    void set_wait_cursor(bool on);
    void set_printing(int on);

    CHalvion6Doc* document_;
    bool new_printer_;
    bool editable_;
    bool deleted_ = false;
    Printer* printer_;
    PrinterType* type_ = nullptr;
    bool permission_;
    std::wstring no_media_text_;

    std::vector<std::wstring> tray_keywords_;
    std::vector<std::wstring> tray_texts_;
    std::vector<std::wstring> tray_media_texts_;
    std::vector<std::wstring> tray_sizes_;
    int current_tray_ = 0;
    std::vector<std::wstring> media_keywords_;
    std::vector<std::wstring> media_texts_;
    std::vector<std::wstring> size_keywords_;
    std::vector<std::wstring> size_texts_;

    std::unique_ptr<class CalibrationRun> calibration_;
    bool wait_cursor_ = false;
};

// The runner of Printer::edit_settings: the dialog over the queue window,
// the printer's checked-out copy given back to the list when it closes.
bool run_printer_settings(QWidget* owner, CHalvion6Doc* document, bool new_printer,
                          Printer& printer, bool checked_out);
