/*
 * Shows five folders in rows and stores those picked through the browser. One table ties each row
 * to its label, control ids, browser title and storage folder, and the Row enumerators index that
 * table, the control arrays and the changed marks alike, so their orders have to agree. init_page
 * fills the rows, on_command replaces a row's text and marks it, and apply_page hands the marked
 * rows over in a single call. The shown text itself is the source of the stored value.
 */
#include "Win/dialogs/CPrefsTabPaths.h"

#include "Win/views/CPathDialog.h"
#include "Win/views/CStaticFilespec.h"
#include "core/HalvionPrefs.h"
#include "core/WinHVPrefImp.h"
#include "foundation/TextCatalogue.h"

#include <QFrame>
#include <QPushButton>

#include <utility>
#include <vector>

namespace {

using namespace prefs_paths_id;

constexpr int page_template = 527;

struct PathRow {
    const wchar_t* label;
    int path_id;
    int browse_id;
    uint32_t browse_title;
    WinHVPrefImp::Folder folder;
};
// In the page's row order.
constexpr PathRow path_rows[CPrefsTabPaths::row_count] = {
    {L"Saved Jobs:", saved_jobs, saved_jobs_browse, 474, WinHVPrefImp::saved_jobs},
    {L"RIP'ed Pages:", riped_pages, riped_pages_browse, 473, WinHVPrefImp::riped_pages},
    {L"Temporary Files:", temp_files, temp_files_browse, 475, WinHVPrefImp::temp_files},
    {L"VarlProofing Hotfolder", proofing, proofing_browse, 476, WinHVPrefImp::varl_proofing},
    {L"Job Archives:", archive, archive_browse, 477, WinHVPrefImp::archive},
};
// The order the folders are stored in.
constexpr CPrefsTabPaths::Row store_order[] = {
    CPrefsTabPaths::saved_jobs_row, CPrefsTabPaths::temp_files_row, CPrefsTabPaths::riped_pages_row,
    CPrefsTabPaths::proofing_row, CPrefsTabPaths::archive_row};

constexpr int path_text_flags = Qt::AlignLeft;

// The folder as the page shows it: without its final separator, except the
// root, which is nothing else.
std::wstring without_final_separator(std::wstring folder) {
    // Removes one separator of either kind: "/jobs/" is shown as "/jobs", and apply_page adds the
    // slash again when it stores a picked folder.
    if (folder.size() > 1 && (folder.back() == L'/' || folder.back() == L'\\'))
        folder.pop_back();
    return folder;
}

} // namespace

CPrefsTabPaths::CPrefsTabPaths() : PrefsPage(page_template, L"Paths", 276, 150) {
    int top = 6;
    for (int row = 0; row < row_count; ++row, top += 28) {
        const PathRow& r = path_rows[row];
        // Only the proofing label needs an id, because init_page may have to hide it.
        label(r.label, 10, top, 200, 8, row == proofing_row ? proofing_label : 0);
        auto* path = new CStaticFilespec(path_text_flags, true);
        path->setAutoFillBackground(true);
        paths_[size_t(row)] = path;
        place(0, path, 10, top + 10, 200, 12);
        auto* frame = new QFrame;
        frame->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        place(0, frame, 9, top + 9, 202, 14);
        // The frame is one unit larger than the path on each side and is created after it, so it
        // has to go behind or it would lie over the text.
        frame->lower();
        frames_[size_t(row)] = frame;
        place(r.browse_id, new QPushButton(QStringLiteral("Browse ...")), 216, top + 9, 54, 14);
    }
}

void CPrefsTabPaths::init_page() {
    prefs_ = the_prefs;
    installed_ = HalvionPrefs::is_varl_proofing_installed();
    if (prefs_ == nullptr)
        return;
    // This order has to match Row, since the loop below pairs folders and controls by index.
    const std::wstring folders[row_count] = {
        prefs_->get_saved_jobs_folder(), prefs_->get_riped_pages_folder(),
        prefs_->get_temp_files_folder(),
        installed_ ? prefs_->get_varl_proofing_folder(false) : std::wstring(),
        prefs_->get_archive_folder(false)};
    for (int row = 0; row < row_count; ++row)
        paths_[size_t(row)]->setText(
            QString::fromStdWString(without_final_separator(folders[row])));
    if (!installed_) {
        paths_[proofing_row]->hide();
        controls().show(proofing_browse, false);
        controls().show(proofing_label, false);
        frames_[proofing_row]->hide();
    }
}

std::wstring CPrefsTabPaths::shown_folder(Row row) const {
    return paths_[size_t(row)]->text().toStdWString();
}

void CPrefsTabPaths::on_command(int id) {
    for (int row = 0; row < row_count; ++row) {
        const PathRow& r = path_rows[row];
        // The proofing button is ignored without the add-on, as its row is hidden then.
        if (r.browse_id != id || (row == proofing_row && !installed_))
            continue;
        const std::wstring title = get_text(r.browse_title);
        const std::wstring start = shown_folder(Row(row));
        CPathDialog browser(nullptr, title.c_str(), start.c_str(), this);
        // Leaving the browser any other way keeps the row's text and mark.
        if (browser.DoModal() != 1)
            return;
        paths_[size_t(row)]->setText(
            QString::fromStdWString(without_final_separator(browser.GetPathName())));
        changed_[size_t(row)] = true;
        return;
    }
}

void CPrefsTabPaths::apply_page() {
    if (!was_shown() || prefs_ == nullptr)
        return;
    std::vector<std::pair<WinHVPrefImp::Folder, std::wstring>> values;
    // Rows not picked are left out, so showing the page does not rewrite their stored folders. The
    // sequence comes from store_order, not from the screen: temporary files go before RIP'ed
    // pages.
    for (Row row : store_order)
        if (changed_[row] && (row != proofing_row || installed_))
            values.emplace_back(path_rows[row].folder, shown_folder(row) + L"/");
    if (!values.empty())
        prefs_->hv_storage().set_folder_paths(values);
}
