#pragma once
// CPrefsTabPaths: the Preferences dialog's Paths page: the folders of saved
// jobs, RIP'ed pages, temporary files, the proofing add-on's hot folder (a
// row shown only while the add-on is installed) and job archives. Each shows
// its folder without the final "/"; Browse opens the folder browser, which
// may make a missing folder, and a folder it picks is stored with one "/"
// appended. Only folders picked are stored, all of them or, when the store
// refuses one, none (text 1051).
//
// User-interface thread only.

#include "Win/dialogs/PrefsPage.h"

#include <array>
#include <functional>
#include <string>

class CStaticFilespec;
class QFrame;
class HalvionPrefs;

namespace prefs_paths_id {
constexpr int saved_jobs = 1014;
constexpr int saved_jobs_browse = 1011;
constexpr int riped_pages = 1016;
constexpr int riped_pages_browse = 1015;
constexpr int temp_files = 1013;
constexpr int temp_files_browse = 1012;
constexpr int proofing = 1018;
constexpr int proofing_browse = 1017;
constexpr int proofing_label = 1099;
constexpr int archive = 1020;
constexpr int archive_browse = 1019;
} // namespace prefs_paths_id

class CPrefsTabPaths : public PrefsPage {
public:
    // The rows in the page's order of fields.
    enum Row {
        saved_jobs_row,
        riped_pages_row,
        temp_files_row,
        proofing_row,
        archive_row,
        row_count
    };

    CPrefsTabPaths();

    bool check_page() override { return true; }
    void apply_page() override;

    // The folder a row shows, and whether Browse picked it.
    std::wstring shown_folder(Row row) const;
    bool is_changed(Row row) const { return changed_[row]; }
    CStaticFilespec* folder_control(Row row) const { return paths_[row]; }

protected:
    void init_page() override;
    void on_command(int id) override;

private:
    std::array<CStaticFilespec*, row_count> paths_{};
    std::array<QFrame*, row_count> frames_{};
    std::array<bool, row_count> changed_{};
    HalvionPrefs* prefs_ = nullptr;
    bool installed_ = false;
};
