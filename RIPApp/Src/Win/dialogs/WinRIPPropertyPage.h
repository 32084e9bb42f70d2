#pragma once
// WinRIPPropertyPage: the base of every job-settings page. A page sees the
// dialog it belongs to, that dialog's copy of the settings and its option
// model, the job (none for input methods and job sets), the input method
// (only in the input method dialog) and the dialog's four flags; none of
// them is the page's. A page never edits a job directly.
//
// Protocol. Turning to a page runs reset_page, then load_page (fill the
// controls from the copy and the model). Leaving it runs save_page (check
// the controls and write them into the copy; false keeps the page in
// front) unless the dialog asked it to discard its controls once, after it
// loaded other settings into the copy. A list choice is written into the
// copy at once and cascaded through update_from_model; check boxes,
// numbers and texts wait for the page to be saved.
//
// The filled flag says the page's combo boxes were filled since the page was
// last put on a sheet: the first load after that fills every list, later
// loads only the lists the model marks as changed.
//
// Controls are placed in dialog units of the page's template. User-interface
// thread only.

#include "Win/layer/PropertySheet.h"

#include <QSize>

#include <string>
#include <vector>

class InputMethod;
class Job;
class JobSettings;
class OptionModel;
class WinTabbedJobDialog;

// Empties the combo box and adds the texts in order; stops at the first
// text it refuses. The number added; 0 without texts or without the control.
int fill_combo(ui::IControls& controls, int id, const std::vector<std::wstring>* texts);
// Fills the combo box id with the model's choices of kind when they changed
// since it was last filled, or always when refill is set.
void fill_option_list(ui::IControls& controls, OptionModel& model, int32_t kind, int id,
                      bool refill);
// The job's file as the job-settings dialogs show it: the path it was
// submitted with, else its document path.
std::wstring job_file_text(const Job& job);

class WinRIPPropertyPage : public ui::PropertyPage {
public:
    // The template's id, its caption (the tab's text) and its size in
    // dialog units.
    WinRIPPropertyPage(int template_id, const std::wstring& caption, int width_units,
                       int height_units);

    int template_id() const { return template_id_; }

    // Stores what the page sees; again whenever the dialog binds anew.
    virtual void attach(WinTabbedJobDialog* owner, JobSettings* settings, OptionModel* model,
                        Job* job, InputMethod* input_method, bool new_job, bool read_only,
                        bool fast_reprint, bool from_log);
    // Clears the discard-on-leave flag; pages add what they re-arm on each
    // activation.
    virtual void reset_page();
    virtual void load_page() {}
    virtual bool save_page() { return true; }

    // The sheet put the page on (its window made anew): the next load fills
    // every list.
    void on_window_created() { filled_ = false; }
    bool on_set_active() override;
    bool on_kill_active() override;

    // Without the right to edit job parameters, disables the control.
    void restrict_control(int id);
    // Enables the control exactly when the model leaves the setting of kind
    // free (no model: free), and otherwise says why in its tool tip;
    // further_reason, when not empty, disables it too, in those words.
    void enable_for_state(int id, int32_t kind, const std::wstring& further_reason = {});
    // After a control wrote a new value into the copy: lets the model
    // cascade it, reloads the page when something depended on it, and
    // reports what the model changed.
    void update_from_model();

    void set_discard_on_leave(bool on) { discard_on_leave_ = on; }
    bool discard_on_leave() const { return discard_on_leave_; }
    bool may_edit() const { return may_edit_; }
    bool is_filled() const { return filled_; }

    QSize sizeHint() const override { return size_; }
    QSize minimumSizeHint() const override { return size_; }

protected:
    // Adds a control at its template place (dialog units).
    void place(int id, QWidget* control, int left, int top, int width, int height);
    // A label of the template, at its place.
    QWidget* place_label(const wchar_t* text, int left, int top, int width, int height);

    const bool may_edit_;
    WinTabbedJobDialog* owner_ = nullptr;
    JobSettings* settings_ = nullptr;
    OptionModel* model_ = nullptr;
    Job* job_ = nullptr;
    InputMethod* input_method_ = nullptr;
    bool new_job_ = false;
    bool read_only_ = false;
    bool fast_reprint_ = false;
    bool from_log_ = false;
    bool discard_on_leave_ = false;
    bool filled_ = false;

private:
    const int template_id_;
    QSize size_;
};
