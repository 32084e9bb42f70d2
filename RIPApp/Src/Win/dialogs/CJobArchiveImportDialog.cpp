/*
 * Opens the archive the user points at, works out from its stored job which imports are possible,
 * and keeps the outcome as one mode number. on_file_name_change resets the buttons and proposes a
 * mode, on_command lets the user pick another, and on_file_name_ok has the last word before the
 * dialog closes. No archive is held open between these steps; only mode_ carries over.
 */
#include "Win/dialogs/CJobArchiveImportDialog.h"

#include "Win/layer/DialogTemplate.h"
#include "Win/layer/MessageBox.h"
#include "core/UnsupportedRipType.h"
#include "foundation/TextCatalogue.h"
#include "jobs/CJobArchive.h"
#include "jobs/Job.h"
#include "jobs/SettingsChangeList.h"

#include <QRadioButton>

namespace {

constexpr uint32_t only_to_job_log_text = 289;
constexpr int32_t change_report_title = 335;

} // namespace

CJobArchiveImportDialog::CJobArchiveImportDialog(const std::wstring& default_extension,
                                                 const std::wstring& filter, QWidget* parent)
    : ui::FileDialog(parent, Mode::open, title, default_extension, filter) {
    const ui::DialogTemplate t(panel(), 280, 50);
    t.group(L"Job import options", 0, 0, 280, 48);
    const struct {
        int id;
        const char* text;
        int top;
    } radios[] = {{id_fast_reprint, "Fast reprint.", 11},
                  {id_reprocess, "Reprocess and reprint.", 23},
                  {id_job_log, "Import into job log without printing.", 35}};
    for (const auto& radio : radios) {
        auto* button = new QRadioButton(QString::fromLatin1(radio.text));
        // Checked by the evaluation of the file alone, never by each other.
        button->setAutoExclusive(false);
        add_control(radio.id, t.place(button, 8, radio.top, 200, 10));
    }
    // The empty path runs just the reset, so the dialog opens with all three modes disabled.
    on_file_name_change(L"");
}

CJobArchiveImportDialog::Choices CJobArchiveImportDialog::choices_of(const CJobArchive& archive) {
    Choices choices;
    const std::unique_ptr<Job> job = archive.get_job();
    if (job == nullptr)
        return choices;
    const bool unsupported = job->rip_type_name == UnsupportedRipType::type_name;
    // Only the verdict is wanted here, so no change list is passed. The last argument is false,
    // where on_file_name_ok passes true, so a job offered as a fast reprint can still be refused
    // on OK.
    const bool valid = JobSettings::validate(job->settings, nullptr, false);
    // With option 1 alone, an ordinary job can be reprocessed, while one of the unsupported type
    // can only be fast reprinted, and only with valid settings. An ordinary job with both options
    // and valid settings gets both choices.
    if (archive.get_option1()) {
        if (unsupported)
            choices.fast = valid;
        else
            choices.reprocess = true;
    }
    if (archive.get_option2() && valid)
        choices.fast = true;
    return choices;
}

void CJobArchiveImportDialog::on_file_name_change(const std::wstring& path) {
    // The reset comes before the early returns, so an unusable file leaves nothing of the previous
    // one's modes behind.
    for (int id : {id_fast_reprint, id_reprocess, id_job_log}) {
        controls().set_check(id, 0);
        controls().enable(id, false);
    }
    mode_ = mode_none;
    if (path.empty())
        return;
    const CJobArchive archive(path);
    if (!archive.is_ok())
        return;
    const Choices choices = choices_of(archive);
    // Any archive that opens can go to the job log, even one from which no job could be read.
    controls().enable(id_job_log, true);
    if (choices.fast) {
        controls().enable(id_fast_reprint, true);
        controls().set_check(id_fast_reprint, 1);
        controls().enable(id_reprocess, choices.reprocess);
        mode_ = mode_fast_reprint;
    } else if (choices.reprocess) {
        controls().enable(id_reprocess, true);
        controls().set_check(id_reprocess, 1);
        mode_ = mode_reprocess;
    } else {
        controls().set_check(id_job_log, 1);
        mode_ = mode_job_log;
    }
}

void CJobArchiveImportDialog::on_command(int id) {
    const int modes[] = {mode_fast_reprint, mode_reprocess, mode_job_log};
    const int ids[] = {id_fast_reprint, id_reprocess, id_job_log};
    for (int i = 0; i < 3; ++i)
        if (ids[i] == id)
            mode_ = modes[i];
    // The buttons do not exclude each other by themselves, so this loop clears the two that were
    // not chosen. An id that is none of the three just restores the present state.
    for (int i = 0; i < 3; ++i)
        controls().set_check(ids[i], modes[i] == mode_ ? 1 : 0);
}

// True keeps the dialog open, false lets OK through. With mode_none the answer is false, and the
// caller has to deal with the missing mode.
bool CJobArchiveImportDialog::on_file_name_ok(const std::wstring& path) {
    if (mode_ == mode_fast_reprint) {
        const CJobArchive archive(path);
        if (!archive.is_ok())
            return false;
        const std::unique_ptr<Job> job = archive.get_job();
        SettingsChangeList changes;
        if (job != nullptr && !JobSettings::validate(job->settings, &changes, true)) {
            std::wstring report;
            changes.format(report, change_report_title, false);
            ui::message_box(this, report, L"", {ui::Buttons::ok, ui::Icon::warning, 0});
            return true;
        }
    } else if (mode_ == mode_job_log) {
        const CJobArchive archive(path);
        if (!archive.is_ok())
            return false;
        const Choices choices = choices_of(archive);
        // The question comes only when neither way of printing is possible; a user who prefers the
        // job log for a printable archive is not asked.
        if (!choices.fast && !choices.reprocess &&
            ui::message_box(this, get_text(only_to_job_log_text), L"",
                            {ui::Buttons::yes_no, ui::Icon::question, 0}) == ui::Answer::no)
            return true;
    }
    return false;
}
