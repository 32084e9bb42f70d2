#pragma once
// CPageAlignmentDlg: the "Page Alignment" dialog of one printer, opened by
// the printer settings dialog over the printer's checked-out working copy,
// which the caller keeps owning. Tray by tray (every input slot the plug-in
// lets align, manual feeds included) the operator picks the media type and
// size, enters the X and Y corrections of the front side and, where the tray
// prints both sides, the back side; saves them, resets them to the paper's
// defaults, or prints an alignment form with the values shown.
//
// A save goes at once to the plug-in and into the working copy
// (Printer::apply_page_alignment) and marks the copy changed. The copy is
// written to the Printer List when the dialog closes through "Done" or its
// close box after a save, and whenever a form is queued; Escape closes
// without either. Leaving values that were not saved (another tray, media
// type or size, or closing) asks whether to save them first.
//
// A failure of the Printer List to take the copy (it is no longer checked
// out as this copy) is caught where the operator's act ran it: shown in a box
// and logged, and the dialog goes on.
//
// The form counter ("NextAlign") and the column widths of the status list
// ("AlignmentStatusColumn00" to "03") live in the user's profile section
// "Settings". While the dialog is open it stands where its parent stood, and
// the parent is moved out of sight; closing puts the parent where the dialog
// stands.
//
// User-interface thread only.

#include "Win/forms/AlignmentForm.h"
#include "Win/layer/Dialog.h"
#include "Win/layer/ImageList.h"
#include "jobs/PageAlignment.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class CAlignmentList;
class Printer;
class PrinterType;

namespace page_alignment_id {
constexpr int status_list = 1360;
constexpr int legend_defaults = 1366;
constexpr int legend_aligned = 1368;
constexpr int legend_conflict = 1370;
constexpr int tray = 1351;
constexpr int media_type = 1074;
constexpr int media_size = 1075;
constexpr int front_x = 1080;
constexpr int front_y = 1081;
constexpr int back_x = 1083;
constexpr int back_y = 1084;
constexpr int reset = 1355;
constexpr int print_form = 1352;
constexpr int save = 1354;
} // namespace page_alignment_id

// The images of the status list and the legend.
enum class AlignmentImage { defaults = 0, aligned = 1, conflict = 2 };

class CPageAlignmentDlg : public ui::Dialog {
public:
    CPageAlignmentDlg(QWidget* parent, Printer* printer, bool editable);
    ~CPageAlignmentDlg() override;

    // Generates the form for the alignment and queues it; a failure is told
    // in a box.
    void PrintAlignmentForm(const PageAlignment& alignment);
    // The six numbers of the page size in the printer type's PPD.
    forms::PageGeometry get_page_geometry(const std::wstring& page_size) const;

    CAlignmentList& status_list() { return *list_; }
    const forms::OffsetLimits& limits() const { return limits_; }
    bool changed() const { return changed_; }
    // The trays offered, as input-slot names.
    const std::vector<std::wstring>& trays() const { return trays_; }

protected:
    void on_init_dialog() override;
    void do_data_exchange(ui::DataExchange& dx) override;
    void on_command(int id) override;
    void on_selection_change(int id) override;
    void on_ok() override;
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    void build_trays();
    void fill_status_list();
    void update_status_row(int tray);
    void load_choices(int tray);
    void load_tray();
    void refresh_offsets(bool load);
    // The fields as an alignment of the current tray; none when a value
    // could not be read or (with checks) lies outside its limits.
    std::optional<PageAlignment> read_fields(bool checks);
    void reset_offsets();
    void save_tray_alignment(PageAlignment alignment, bool ask);
    // Asks to save what the fields hold when it differs from the current
    // tray's stored alignment; false when the fields could not be read.
    bool prompt_for_current_tray();
    void change_tray(int tray);
    void change_media(int id, int index);
    void closing_steps();
    bool offset_texts_valid();
    void OnPrintForm();
    void OnSave();
    // Writes the working copy to the Printer List; a refusal is shown and
    // logged.
    void update_printer_list();

    std::wstring media_text(const std::wstring& name) const;
    std::wstring size_text(const std::wstring& name) const;
    std::wstring media_name(const std::wstring& text) const;
    std::wstring size_name(const std::wstring& text) const;
    const std::wstring& slot() const { return trays_[size_t(current_)]; }
    bool has_tray() const { return current_ >= 0 && size_t(current_) < trays_.size(); }
    bool expanded() const;

    Printer* printer_;
    PrinterType& type_;
    bool editable_;
    bool permission_;
    bool changed_ = false;
    bool validate_ = true;
    forms::OffsetLimits limits_;

    // The values bound to the controls.
    std::wstring tray_text_;
    std::wstring media_type_text_;
    std::wstring media_size_text_;
    int32_t front_x_ = 0;
    int32_t front_y_ = 0;
    int32_t back_x_ = 0;
    int32_t back_y_ = 0;

    std::vector<std::wstring> trays_;
    std::vector<std::wstring> tray_texts_;
    int current_ = 0;
    std::vector<std::wstring> tray_media_;
    std::vector<bool> media_choosable_;
    std::vector<std::wstring> tray_sizes_;

    // The choices of one tray, for the tray cached_ (-1 none).
    int cached_ = -1;
    std::vector<std::wstring> media_names_;
    std::vector<std::wstring> media_texts_;
    std::vector<std::wstring> size_names_;
    std::vector<std::wstring> size_texts_;

    CAlignmentList* list_;
    std::unique_ptr<ui::ImageList> images_;
};

// The runner the printer settings dialog opens for its button: the dialog
// over the printer's working copy.
void run_page_alignment(QWidget* parent, Printer& printer, bool editable);
