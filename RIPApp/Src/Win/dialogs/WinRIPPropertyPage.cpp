/*
 * Runs one settings page through its turns: activation resets and loads it, and leaving saves it
 * unless its controls are to be discarded. Between the two, a changed control goes through the
 * option model, which can cause a reload and a report. The free helpers fill combo boxes from the
 * model's choices. The page only borrows what attach gives it, so the owner must keep those
 * objects alive.
 */
#include "Win/dialogs/WinRIPPropertyPage.h"

#include "Win/layer/DialogUnits.h"
#include "Win/layer/MessageBox.h"
#include "Win/layer/QtRect.h"
#include "core/CRoles.h"
#include "jobs/Job.h"
#include "jobs/OptionLockReason.h"
#include "jobs/OptionModel.h"

#include <QLabel>

namespace {

// The right to edit job parameters.
constexpr int32_t edit_job_parameters = 33;
// The title of the report after a control's change.
constexpr uint32_t report_after_change = 341;

} // namespace

void fill_option_list(ui::IControls& controls, OptionModel& model, int32_t kind, int id,
                      bool refill) {
    const std::vector<std::wstring>* texts = nullptr;
    // The model is asked first even when refill is set, because the call also sets texts; with the
    // operands swapped, a refill would pass a null pointer and fill nothing.
    if (model.get_choice_texts(kind, texts) || refill) {
        fill_combo(controls, id, texts);
        model.clear_changed(kind);
    }
}

void WinRIPPropertyPage::enable_for_state(int id, int32_t kind,
                                          const std::wstring& further_reason) {
    // The model's own reason for the kind, when it gave one, says more than
    // the state's bits.
    const int32_t state = model_ != nullptr ? model_->get_state(kind) : 0;
    // A null model gives state 0, so this test also keeps the null pointer from being used.
    std::wstring reason = state != 0 ? model_->get_reason(kind) : std::wstring();
    if (reason.empty())
        reason = option_lock_reason(kind, state);
    // The caller's reason counts only when neither the model nor the state's bits gave one; the
    // first text found wins.
    if (reason.empty())
        reason = further_reason;
    controls().enable(id, reason.empty());
    // Set in both cases, so a control that becomes free again loses its old explanation.
    controls().set_tip(id, reason);
}

std::wstring job_file_text(const Job& job) {
    return !job.submitted_path.empty() ? job.submitted_path : job.document_path;
}

int fill_combo(ui::IControls& controls, int id, const std::vector<std::wstring>* texts) {
    if (texts == nullptr || !controls.has_control(id))
        return 0;
    // Reached only with texts and a control; a null list leaves the present items alone.
    controls.clear_items(id);
    int added = 0;
    for (const std::wstring& text : *texts) {
        if (controls.add_item(id, text) < 0)
            break;
        ++added;
    }
    // With five texts and the third refused, this is 2, and those two stay in the box.
    return added;
}

// The edit right is read once here, so a later change of role does not reach an existing page.
WinRIPPropertyPage::WinRIPPropertyPage(int template_id, const std::wstring& caption,
                                       int width_units, int height_units)
    : ui::PropertyPage(caption),
      may_edit_(has_permission(edit_job_parameters, get_roles().get_current_role())),
      template_id_(template_id) {
    const ui::Rect r = ui::dialog_rect(0, 0, width_units, height_units, ui::base_units(font()));
    size_ = QSize(r.width(), r.height());
}

void WinRIPPropertyPage::attach(WinTabbedJobDialog* owner, JobSettings* settings,
                                OptionModel* model, Job* job, InputMethod* input_method,
                                bool new_job, bool read_only, bool fast_reprint, bool from_log) {
    owner_ = owner;
    settings_ = settings;
    model_ = model;
    job_ = job;
    input_method_ = input_method;
    new_job_ = new_job;
    read_only_ = read_only;
    fast_reprint_ = fast_reprint;
    from_log_ = from_log;
}

void WinRIPPropertyPage::reset_page() {
    discard_on_leave_ = false;
}

bool WinRIPPropertyPage::on_set_active() {
    reset_page();
    load_page();
    return true;
}

bool WinRIPPropertyPage::on_kill_active() {
    // The flag is not cleared here but by reset_page at the next activation.
    if (discard_on_leave_)
        return true;
    return save_page();
}

// Only ever disables, so call it after enable_for_state, which could otherwise enable the control
// again.
void WinRIPPropertyPage::restrict_control(int id) {
    if (!may_edit_)
        controls().enable(id, false);
}

void WinRIPPropertyPage::update_from_model() {
    if (model_ == nullptr)
        return;
    // Emptied first, so the report below lists only what this one change caused.
    model_->clear_changes();
    if (!model_->on_setting_changed(false))
        return;
    load_page();
    if (!model_->changes().empty()) {
        std::wstring report;
        model_->changes().format(report, int32_t(report_after_change), true);
        ui::message_box(this, report, L"", {ui::Buttons::ok, ui::Icon::information, 0});
    }
}

void WinRIPPropertyPage::place(int id, QWidget* control, int left, int top, int width, int height) {
    control->setParent(this);
    control->setGeometry(
        ui::to_qrect(ui::dialog_rect(left, top, width, height, ui::base_units(font()))));
    add_control(id, control);
}

QWidget* WinRIPPropertyPage::place_label(const wchar_t* text, int left, int top, int width,
                                         int height) {
    auto* label = new QLabel(QString::fromWCharArray(text), this);
    label->setGeometry(
        ui::to_qrect(ui::dialog_rect(left, top, width, height, ui::base_units(font()))));
    return label;
}
