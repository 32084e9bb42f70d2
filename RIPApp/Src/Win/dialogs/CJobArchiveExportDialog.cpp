/*
 * Adds two check boxes and a size estimate to a save dialog, and keeps the choices for the caller
 * to read after OK. The constructor lays out the controls and proposes a file name, on_init_dialog
 * sets the choices from what is on disk, and on_command follows the clicks. Both of the latter end
 * in show_estimate, which works from the two flags, so the flags must be up to date before it is
 * called.
 */
#include "Win/dialogs/CJobArchiveExportDialog.h"

#include "Win/layer/DialogTemplate.h"
#include "foundation/FileUtilities.h"
#include "foundation/PathNames.h"
#include "jobs/Job.h"

#include <QCheckBox>
#include <QLabel>

#include <algorithm>
#include <vector>

namespace {

// The file-name buffer of the dialog, in characters with its terminator.
constexpr size_t file_name_buffer = 260;

} // namespace

CJobArchiveExportDialog::CJobArchiveExportDialog(const Job& job,
                                                 const std::wstring& default_extension,
                                                 const std::wstring& filter, QWidget* parent)
    : ui::FileDialog(parent, Mode::save, title, default_extension, filter), job_(job) {
    const ui::DialogTemplate t(panel(), 280, 52);
    t.group(L"Job archive options", 0, 0, 280, 50);
    add_control(
        id_include_original,
        t.place(new QCheckBox(QStringLiteral("Include original document.")), 8, 11, 200, 10));
    add_control(
        id_include_intermediate,
        t.place(new QCheckBox(QStringLiteral("Include intermediate files.")), 8, 23, 200, 10));
    t.label(L"Estimated uncompressed archive size:", 8, 36, 130, 9);
    auto* estimate = static_cast<QLabel*>(t.place(new QLabel, 140, 36, 60, 9));
    estimate->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    add_control(id_estimate, estimate);
    t.label(L"KB", 204, 36, 20, 9);
    // A name too long for the buffer comes back empty, and then no name is proposed rather than a
    // cut one.
    const std::wstring proposed = proposed_name(job, default_extension);
    if (!proposed.empty())
        set_file_name(proposed);
}

std::wstring CJobArchiveExportDialog::proposed_name(const Job& job, const std::wstring& extension) {
    // The submitted path serves only when there is no document path. A source named plan.pdf with
    // the extension .hva gives plan.hva.
    const std::wstring& source = job.document_path.empty() ? job.submitted_path : job.document_path;
    std::wstring folder, base, ext;
    split_path(source, folder, base, ext);
    const std::wstring name = base + extension;
    // Strictly less leaves room for the terminator: 259 characters pass, 260 give an empty string.
    return name.size() < file_name_buffer ? name : std::wstring();
}

int64_t CJobArchiveExportDialog::estimate_bytes(const Job& job, bool include_original,
                                                bool include_intermediate) {
    int64_t total = 0;
    // A negative size counts as 0, so a failed size query cannot lower the total.
    if (include_original && job.spool_file_exists())
        total += std::max<int64_t>(get_file_size64(job.spool_path), 0);
    if (include_intermediate) {
        std::vector<std::wstring> pages;
        job.get_file_names(pages);
        for (const std::wstring& page : pages)
            if (file_exists(page))
                total += std::max<int64_t>(get_file_size64(page), 0);
    }
    return total;
}

void CJobArchiveExportDialog::on_init_dialog() {
    // An option whose files are not all there is cleared and disabled together, so no click can
    // turn its flag on later.
    include_intermediate_ = job_.all_files_exist();
    include_original_ = job_.spool_file_exists();
    controls().set_check(id_include_intermediate, include_intermediate_ ? 1 : 0);
    controls().enable(id_include_intermediate, include_intermediate_);
    controls().set_check(id_include_original, include_original_ ? 1 : 0);
    controls().enable(id_include_original, include_original_);
    show_estimate();
}

void CJobArchiveExportDialog::on_command(int id) {
    if (id == id_include_original)
        include_original_ = controls().get_check(id) == 1;
    else if (id == id_include_intermediate)
        include_intermediate_ = controls().get_check(id) == 1;
    else
        return;
    show_estimate();
}

// The division rounds down: 2047 bytes show as 1 KB, and anything under 1024 as 0.
void CJobArchiveExportDialog::show_estimate() {
    controls().set_text(
        id_estimate,
        std::to_wstring(estimate_bytes(job_, include_original_, include_intermediate_) / 1024));
}
