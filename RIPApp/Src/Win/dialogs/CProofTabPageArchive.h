#pragma once
// CProofTabPageArchive: the Archive page of the job-settings dialogs: which
// of the job's files are kept after printing, and whether the job is also
// stored as a job archive, where, and with which of its files.
//
// The location shows the settings' archive folder, else the preferences'
// one (made when missing); a folder that does not exist while archiving is
// on is drawn in red, never refused. It is stored with a trailing "/"; an
// empty location stays empty. Ticking "Create Job Archive" lets the option
// model turn on what may be archived; a save with archiving on and nothing
// to archive is refused while the user could still tick one, except for
// the save of that click itself. The switches and the location reach the
// settings copy when the page is saved.
//
// User-interface thread only.

#include "Win/dialogs/WinRIPPropertyPage.h"

#include <string>

class CStaticFilespec;

namespace archive_page_id {
constexpr int keep_input = 1048;
constexpr int create_archive = 1049;
constexpr int archive_ripped = 1050;
constexpr int archive_input = 1051;
constexpr int browse = 1360;
constexpr int location = 1361;
constexpr int keep_ripped = 1362;
} // namespace archive_page_id

class CProofTabPageArchive : public WinRIPPropertyPage {
public:
    CProofTabPageArchive();

    void load_page() override;
    bool save_page() override;

    // The location as the page shows it.
    const std::wstring& shown_location() const { return location_; }
    CStaticFilespec& location_display() const { return *display_; }

protected:
    void do_data_exchange(ui::DataExchange& dx) override;
    void on_command(int id) override;

private:
    void create_clicked();
    void browse_clicked();
    // The preferences' archive folder without its trailing "/"; empty when
    // there are no preferences or the folder cannot be made (told and
    // logged).
    std::wstring default_location();

    std::wstring location_;
    int keep_input_ = 0;
    int keep_ripped_ = 0;
    int create_ = 0;
    int archive_input_ = 1;
    int archive_ripped_ = 1;
    CStaticFilespec* display_;
    bool create_just_clicked_ = false;
};
