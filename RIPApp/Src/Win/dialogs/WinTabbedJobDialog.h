#pragma once
// WinTabbedJobDialog: the modal dialog on which every job-settings dialog
// stands (Print File, Input Method, Named Job Set). It owns a copy of the
// settings being edited and the option model bound to that copy, and a
// sheet of up to ten job-settings pages chosen by page kind
// (ProofPageKind.h). It never writes the copy anywhere: each subclass
// decides at OK where it goes.
//
// Life. Constructed (the subclass sets the four flags, calls set_job, then
// registers its kinds with add_page_kind) -> do_modal: on_init_dialog
// makes the pages and the sheet, after which add_page_kind refuses
// everything -> page changes run the pages' load and save protocol
// (WinRIPPropertyPage.h), and the colour page may be exchanged for its
// other form -> the subclass's OK or Cancel ends the run -> the destructor
// deletes every page object made. The job and the input method are the
// caller's.
//
// Tables. kind_at_[index] is the kind shown at each display index (-1
// free); index_of_[kind] the display index of each registered kind (-1 not
// registered); both change only through add_page_kind and
// switch_colour_page. At most one colour kind (1 or 2) is registered.
//
// Layout. A subclass places its controls in dialog units of its template,
// with the hidden placeholder 1195 where the sheet goes; place_sheet puts
// the sheet there and shift_control moves what lies below it by the height
// the sheet needs beyond the placeholder.
//
// User-interface thread only; modal.

#include "Win/dialogs/ProofPageKind.h"
#include "Win/layer/Dialog.h"
#include "Win/layer/DialogUnits.h"
#include "jobs/JobSettings.h"
#include "jobs/OptionModel.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

class InputMethod;
class Job;
class WinRIPPropertyPage;
namespace ui {
class PageTabs;
}

namespace job_dialog_id {
constexpr int sheet_placeholder = 1195;
constexpr int not_implemented = 1337;
constexpr int load_job_set = 1338;
} // namespace job_dialog_id

class WinTabbedJobDialog : public ui::Dialog {
public:
    // The template's size in dialog units.
    WinTabbedJobDialog(int template_id, int width_units, int height_units, QWidget* parent,
                       InputMethod* input_method);
    ~WinTabbedJobDialog() override;

    // Takes a copy of the settings (when given) and binds the model to the
    // job and the copy. Once, after the four flags are set.
    void set_job(Job* job, const JobSettings* settings);
    // False, nothing registered, once the sheet exists, with ten kinds
    // registered, for a kind outside 1..9, a kind registered already, or a
    // second colour kind.
    bool add_page_kind(int kind);
    void create_pages();
    // Puts the pages of those display indexes on the sheet, in order; last
    // -1 is the last registered.
    void add_pages(int first, int last = -1);

    WinRIPPropertyPage* page_at(int index) const;
    WinRIPPropertyPage* active_page() const;
    int active_index() const;
    int kind_at(int index) const;
    // -1 when the kind (11: the registered colour page) is not registered.
    int index_of_kind(int kind) const;
    bool has_page_kind(int kind) const { return index_of_kind(kind) >= 0; }
    bool is_valid_index(int index) const { return index >= 0 && index < page_count_; }
    int page_count() const { return page_count_; }
    int colour_page_index() const;
    int colour_page_kind() const;
    // colour_page_type::advanced, basic or none.
    int colour_page_type() const;
    static int colour_kind_for_mode(int colour_mode);

    bool activate_page(int index);
    // Exchanges the colour page for the form of the type (2 basic, 3
    // advanced) and stores the type as the copy's colour mode.
    void switch_colour_page(int type);
    // After settings were loaded into the copy: the page in front will not
    // save its stale controls, the colour page follows the loaded colour
    // mode, and the page at index (-1 or invalid: the one in front) shows.
    void show_page_after_load(int index);
    // Turns to the kind's page and focuses the control; -999 the colour
    // page's first enabled colour target, 1242 its mode button.
    void go_to_control(int kind, int control_id);
    void place_sheet();
    // 0 the dialog itself.
    void shift_control(int id);

    virtual void show_change_report();
    virtual bool should_report_changes();
    virtual void load_job_set();
    virtual void on_not_implemented();

    JobSettings& settings() { return settings_; }
    OptionModel& model() { return model_; }
    Job* job() const { return job_; }
    InputMethod* input_method() const { return input_method_; }
    ui::PageTabs& sheet() { return *sheet_; }
    int extra_height() const { return extra_height_; }
    bool is_new_job() const { return new_job_; }
    bool is_read_only() const { return read_only_; }
    // The kind's page object, made or not yet.
    WinRIPPropertyPage* page_of_kind(int kind) const;

protected:
    void on_init_dialog() override;
    void on_command(int id) override;

    // Adds a control at its template place (dialog units).
    void place(int id, QWidget* control, int left, int top, int width, int height);
    // A label or group box of the template, not reached by id.
    QWidget* place_label(const wchar_t* text, int left, int top, int width, int height);
    QWidget* place_group(const wchar_t* text, int left, int top, int width, int height);
    // The current role may edit job parameters.
    static bool has_edit_right();
    // The message box of the dialog's reports, over the dialog.
    void report(const std::wstring& text, bool warning);
    // Registers the pages every job-settings dialog has, in their tab order
    // (the colour page the copy's colour mode asks for), those of them this
    // server has makers for (JobPageMakers.h). After set_job.
    void add_job_pages();
    // The report of the dialogs of a job, an input method and a job set: a
    // read-only dialog lists every change without its new value, an
    // editable one the changes not flagged, with their new values.
    void show_titled_change_report();

    // Set by the subclass before set_job.
    bool new_job_ = false;
    bool read_only_ = false;
    bool fast_reprint_ = false;
    bool from_log_ = false;

private:
    WinRIPPropertyPage* make_page(int kind);
    void attach(WinRIPPropertyPage& page);
    void focus_colour_target(WinRIPPropertyPage& page);
    void focus_colour_mode(WinRIPPropertyPage& page);

    ui::PageTabs* sheet_; // child of the dialog; made at once, filled by create_pages
    bool sheet_created_ = false;
    std::array<std::unique_ptr<WinRIPPropertyPage>, proof_page::last_kind + 1> pages_;
    Job* job_ = nullptr;
    JobSettings settings_;
    OptionModel model_;
    std::array<int, proof_page::max_pages> kind_at_;
    std::array<int, proof_page::max_pages> index_of_;
    int page_count_ = 0;
    int extra_height_ = 0;
    int extra_width_ = 0;
    InputMethod* input_method_;
    ui::BaseUnits units_;
};
