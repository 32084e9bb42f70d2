#pragma once
// CAdjustColorBox: the dialog that makes, edits, saves and deletes colour
// target adjustments, the tweak files of the colour-tweak folder
// (colour/ColorTweak.h). The colour form edits the C, M, Y and K curves of a
// file made for a printer type, a media of it and a colour target (a device
// link or a destination profile of that media); the grayscale form edits
// only the black curve and the density of files that belong to no printer.
//
// Lists, top to bottom: printer type (a label when there is one type only),
// media, target and file; each is filled from the choice above it, and a
// change of any asks first whether the edits of the file shown are to be
// saved (to that file, before the lists move on). The curves are shown and
// dragged in the graph (AdjustCurveGraph.h) and typed in percent into the
// twenty point edits.
//
// The modified flag: set by an edit taken from a point or density field and
// by a click in the graph; cleared by Save, Save As, a Reset that read its
// file, every change of list and the delete of the last file. A Save that
// cannot write its file is told and leaves the flag set; a Delete that cannot
// remove the file is told and leaves the list as it was.
//
// The last file shown is kept in the preferences (LastColorTweak); which
// curves the colour form shows is kept in the user's profile. User-interface
// thread only.

#include "Win/dialogs/AdjustCurveGraph.h"
#include "Win/layer/Dialog.h"
#include "colour/ColorTweak.h"
#include "colour/RIPProfiles.h"

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace adjust_color_id {
constexpr int target_list = 701;
constexpr int file_list = 700;
constexpr int media_list = 729;
constexpr int printer_list = 730;
constexpr int printer_label = 1314;
constexpr int graph_area = 731;
constexpr int density_edit = 732;
// Check boxes C, M, Y, K.
constexpr int first_check = 702;
// The point edits: channel c, point p at first_point + 5 * c + p.
constexpr int first_point = 706;
constexpr int save = 728;
constexpr int reset = 727;
constexpr int new_file = 726;
constexpr int save_as = 733;
constexpr int delete_button = 734;
} // namespace adjust_color_id

class CAdjustColorBox : public ui::Dialog {
public:
    // A target: a device link (kind 2) or a destination profile (kind 3) of
    // the media, by the catalogue's file and description.
    struct TargetEntry {
        int32_t kind = 0;
        std::wstring profile_file;
        std::wstring description;
    };

    // colour: the colour form, else the grayscale form.
    CAdjustColorBox(QWidget* parent, bool colour);
    ~CAdjustColorBox() override;

    bool is_colour_form() const { return colour_; }
    bool is_modified() const { return modified_; }
    const ColorTweak& working_tweak() const { return tweak_; }
    const CurveState& curves() const { return curves_; }
    int32_t density() const { return density_; }
    const std::wstring& file_text() const { return file_text_; }
    const std::wstring& current_printer_type() const { return printer_type_; }
    AdjustCurveGraph& graph() { return *graph_; }

    void fill_lists();
    void fill_printer_list();
    void apply_last_tweak();
    void fill_media_list();
    // False only when there is no profile catalogue (its device-link folder
    // is missing).
    bool fill_target_list();
    void fill_file_list();
    // False when a field does not read; nothing is taken then.
    bool controls_to_tweak();
    void tweak_to_controls();
    void set_modified(bool modified);
    void enable_curve_controls(bool enable);
    // Asks whether the edits are to be saved and saves them; false when the
    // operator cancels or the save failed.
    bool ask_save_changes();
    void load_check_states();
    void save_check_states();

protected:
    void on_init_dialog() override;
    void do_data_exchange(ui::DataExchange& dx) override;
    void on_command(int id) override;
    void on_selection_change(int id) override;
    void on_ok() override { close_box(); }
    void on_cancel() override { close_box(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void exchange_point_value(ui::DataExchange& dx, int id, int8_t& value, bool six_percent);
    void lay_out();
    int edit_id_of(QObject* watched);
    void on_edit_left(int id);
    void on_list_chosen(int id);
    void on_file_chosen();
    void on_check(int channel);
    void on_reset();
    // Save; false when the file could not be written (and was told).
    bool on_save();
    void on_new_or_save_as(bool save_as);
    // The name prompt's loop: a legal new name with the suffix, or empty.
    std::wstring ask_new_name();
    void on_delete();
    void close_box();
    void on_point_pressed(int channel, int point, int8_t value);
    void on_point_dragged(int channel, int point, int8_t value);
    void repaint_graph();
    // The media type name of the Media list's display text.
    std::wstring selected_media_type();
    // Selects the entry whose text is text, else the first; false when the
    // list is empty.
    bool select_or_first(int id, const std::wstring& text);
    int find_exact(int id, const std::wstring& text, bool ignore_case);
    void remember_lists();

    const bool colour_;
    bool modified_ = false;
    bool curve_controls_ = true;
    bool in_edit_handler_ = false;
    ColorTweak tweak_;
    CurveState curves_;
    int32_t density_ = 0;
    std::wstring printer_type_;
    std::vector<std::pair<std::wstring, std::wstring>> media_pairs_;
    std::vector<TargetEntry> targets_;
    std::wstring remembered_media_;
    std::wstring remembered_target_;
    std::wstring target_text_;
    std::wstring file_text_;
    std::wstring printer_label_;
    // What each list showed when the last action was done, by list id; a
    // change is undone to it while its save question is asked.
    std::array<std::pair<int, std::wstring>, 4> shown_ = {};
    std::unique_ptr<RIPProfiles> profiles_;
    AdjustCurveGraph* graph_ = nullptr;
};
