/*
 * Shows one job's settings with its file, type, comment and hold state, and carries the result
 * back to the job on OK. The constructor builds the frame, sets the mode flags and gives the base
 * class the job and its settings before the pages are added. on_init_dialog then calls
 * fill_file_status, which reads the job into the members that do_data_exchange shows. The hold
 * state found at opening is kept in initial_hold_, and on_ok compares the box with it.
 */
#include "Win/dialogs/CTabbedProofDialog.h"

#include "Win/dialogs/JobPageMakers.h"
#include "Win/dialogs/WinRIPPropertyPage.h"
#include "Win/views/CLabel.h"
#include "core/HalvionPrefs.h"
#include "core/RIPType.h"
#include "jobs/Job.h"
#include "jobs/JobState.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <cwctype>

namespace {

using namespace proof_dialog_id;

constexpr int proof_template = 209;

// Empty text counts as blank too, since the loop finds nothing to object to.
bool is_blank(const std::wstring& text) {
    for (wchar_t c : text)
        if (!std::iswspace(static_cast<wint_t>(c)))
            return false;
    return true;
}

} // namespace

CTabbedProofDialog::CTabbedProofDialog(QWidget* parent, Job& job, bool new_job, bool editable,
                                       bool fast_reprint, bool from_log)
    : WinTabbedJobDialog(proof_template, 299, 341, parent, nullptr),
      comment_line_(new CLabelEdit(this)), hold_box_(new QCheckBox(QStringLiteral("Hold"), this)) {
    setWindowTitle(QStringLiteral("Print File"));
    place_group(L"File Status", 7, 3, 285, 36);
    place_label(L"File:", 14, 14, 40, 8);
    place(file_name, new QLabel(this), 56, 14, 230, 8);
    place_label(L"File Type:", 14, 25, 40, 8);
    place(file_type, new QLabel(this), 56, 25, 230, 8);
    auto* placeholder = new QWidget(this);
    place(job_dialog_id::sheet_placeholder, placeholder, 2, 42, 282, 244);
    placeholder->hide();
    place(job_dialog_id::load_job_set, new QPushButton(QStringLiteral("Load Job Set ..."), this), 7,
          292, 70, 14);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    place(ui::id_ok, ok, 186, 292, 50, 14);
    place(ui::id_cancel, new QPushButton(QStringLiteral("Cancel"), this), 242, 292, 50, 14);
    place(comment, comment_line_, 7, 311, 285, 10);
    place(hold, hold_box_, 7, 325, 80, 10);

    new_job_ = new_job;
    read_only_ = !editable;
    fast_reprint_ = fast_reprint;
    from_log_ = from_log;
    set_job(&job, &job.get_settings());
    add_job_pages();
}

void CTabbedProofDialog::do_data_exchange(ui::DataExchange& dx) {
    dx.text(file_name, file_name_);
    dx.text(file_type, file_type_);
    dx.text(comment, comment_);
}

// Must run before update_data(false), which shows the texts gathered here.
void CTabbedProofDialog::fill_file_status() {
    Job& j = *job();
    if (!new_job_) {
        setWindowTitle(QStringLiteral("Job Parameters"));
        // The hold state is read only for a job that is already queued and not being processed;
        // otherwise initial_hold_ stays false and the box unchecked.
        if (!is_rip_phase_state(j.get_state())) {
            initial_hold_ = is_finished_state(j.get_state()) != 0;
            hold_box_->setChecked(initial_hold_);
        }
    }
    file_name_ = job_file_text(j);
    // A job may have no type, in which case the field is left empty.
    RIPType* type = j.get_rip_type();
    file_type_ = type != nullptr ? type->get_name() : std::wstring();
    // Goes into the job itself while the dialog opens, not on OK.
    if (new_job_)
        j.set_user_name(HalvionPrefs::get_user_name());
    comment_ = j.get_summary_text();
    comment_line_->setText(QString::fromStdWString(comment_));
    comment_line_->SetTextColor(QColor(255, 0, 0));
    // The whole comment, however long, in the line's tool tip.
    comment_line_->setToolTip(QString::fromStdWString(comment_).toHtmlEscaped());
    if (is_blank(comment_))
        comment_line_->hide();
}

void CTabbedProofDialog::on_init_dialog() {
    WinTabbedJobDialog::on_init_dialog();
    fill_file_status();
    // A job from the log still has its hold state read, but the box stays hidden.
    const bool hold_shown = !new_job_ && !is_rip_phase_state(job()->get_state()) && !from_log_;
    hold_box_->setVisible(hold_shown);
    // A read-only view of a queued job may still change its hold.
    if (hold_shown)
        controls().enable(ui::id_ok, true);
    // Comes after OK was enabled for the hold box: without the edit right the box is locked, and
    // on_ok returns at once.
    if (!has_edit_right())
        hold_box_->setEnabled(false);
    shift_control(comment);
    shift_control(hold);
    // A job waiting for its preview opens on that page, provided the sheet has one.
    if (job()->get_state() == job_state::held_for_preview && has_page_kind(proof_page::preview))
        activate_page(index_of_kind(proof_page::preview));
    update_data(false);
}

// Settings and hold are separate decisions: a read-only dialog skips the settings but can still
// hold or release the job. A page that refuses to save stops both.
void CTabbedProofDialog::on_ok() {
    if (!has_edit_right())
        return;
    if (WinRIPPropertyPage* page = active_page(); page != nullptr && !page->save_page())
        return;
    Job& j = *job();
    if (!read_only_)
        j.set_settings(settings());
    // The state is asked again because the job may have entered processing while the dialog was
    // open.
    if (!new_job_ && !is_rip_phase_state(j.get_state())) {
        const bool held = hold_box_->isChecked();
        // Only a change counts: held at opening and now unchecked releases the job, while an
        // untouched or hidden box calls neither function.
        if (held != initial_hold_) {
            if (held)
                j.hold();
            else
                j.release();
        }
    }
    end_dialog(ui::id_ok);
}

void CTabbedProofDialog::show_change_report() {
    show_titled_change_report();
}
