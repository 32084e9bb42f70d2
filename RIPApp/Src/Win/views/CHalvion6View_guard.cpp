// The queue view's protective reactions: the low-disk guard and the relaunch
// after a fatal interpreter error.

#include "Win/views/CHalvion6View.h"

#include "Win/views/CHalvion6Doc.h"
#include "Win/views/CPluginMessageBox.h"
#include "Win/views/CTimedMessageBox.h"
#include "Win/views/ProcessLauncher.h"
#include "core/CoreLog.h"
#include "core/DisplayMessageMessage.h"
#include "core/HalvionPrefs.h"
#include "foundation/FileUtilities.h"
#include "foundation/ProgramPaths.h"
#include "foundation/TextCatalogue.h"
#include "jobs/JobList.h"
#include "platform/Unicode.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QThread>
#include <QWidget>

#include <ctime>
#include <filesystem>
#include <memory>

namespace {

// Used when disk_queries_ brings no folders of its own. Without preferences the folders stay as
// DiskFolders makes them.
DiskFolders preference_folders() {
    DiskFolders folders;
    if (the_prefs != nullptr) {
        folders.saved_jobs = the_prefs->get_saved_jobs_folder();
        folders.riped_pages = the_prefs->get_riped_pages_folder();
        folders.temp_files = the_prefs->get_temp_files_folder();
    }
    return folders;
}

// The error_code form does not throw on a file system error: a path that can't be examined counts
// as no folder.
bool folder_exists(const std::wstring& path) {
    std::error_code error;
    return std::filesystem::is_directory(platform::to_utf8(path), error);
}

// The program's own file, as the relauncher starts it again.
std::wstring own_program_path() {
    // On Linux /proc/self/exe is a link to the running program's file. A failed read gives an
    // empty path, not an exception.
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::wstring() : platform::from_utf8(self.string());
}

} // namespace

// Each of the three queries falls back on its own, so one can be replaced while the others still
// ask the real system. Nothing in the view changes here; the timer, the last answer and the
// pausing belong to CheckDiskSpace.
bool CHalvion6View::IsDiskSpaceLow(uint64_t threshold_mb, DiskSpaceReport* report) const {
    const DiskFolders folders =
        disk_queries_.folders ? disk_queries_.folders() : preference_folders();
    const FreeSpaceQuery free_mb =
        disk_queries_.free_mb ? disk_queries_.free_mb : FreeSpaceQuery(free_disk_space_mb);
    const FolderQuery is_folder =
        disk_queries_.is_folder ? disk_queries_.is_folder : FolderQuery(folder_exists);
    const DiskSpaceReport found = check_disk_space(folders, threshold_mb, free_mb, is_folder);
    if (report != nullptr)
        *report = found;
    return found.any();
}

// Until the timer is due, the last answer is returned without looking at the disk, pausing
// anything or showing a box. The tickle message calls this with pause set.
bool CHalvion6View::CheckDiskSpace(uint64_t threshold_mb, bool pause) {
    if (!disk_timer_.due())
        return last_disk_low_;
    DiskSpaceReport report;
    const bool low = IsDiskSpaceLow(threshold_mb, &report);
    last_disk_low_ = low;
    if (low) {
        const DiskShortage shortage = disk_shortage(report);
        // Any shortage stops spooling; ripping and printing stop only if the shortage asks for it.
        // This function does not start them again when space returns.
        if (pause) {
            document_.SetSpooling(0);
            if (shortage.pause_ripping)
                document_.SetRipping(0);
            if (shortage.pause_printing)
                document_.SetPrinting(0);
        }
        // One box at a time, and only where windows may be touched.
        if (!disk_box_showing_ && QThread::currentThread() == thread()) {
            // While the modal box is open, further messages can bring another call in here. The
            // flag lets that call check and pause, but not open a second box.
            disk_box_showing_ = true;
            DisplayMessageMessage request(get_text(shortage.text_id), 0, 0, 30,
                                          std::make_shared<DisplayMessageReply>());
            // Kept in a variable of its own because the box is given a bare pointer to the text.
            const std::wstring caption = get_text(589);
            CPluginMessageBox box(this, request, caption.c_str());
            box.do_modal();
            disk_box_showing_ = false;
        }
    }
    // Marked after the box has closed, so the check counts as done at its end and not at its
    // start.
    disk_timer_.checked();
    return last_disk_low_;
}

// Pauses the work and waits behind a box if jobs are active, then starts the relauncher and closes
// the program. With no job list or no active job it goes straight to the relaunch.
void CHalvion6View::OnFatalPostScriptError() {
    JobList* jobs = get_the_job_list();
    if (jobs == nullptr)
        log_missing_list(L"Job List");
    if (jobs != nullptr && jobs->any_active()) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Read before the three are set to 0, so that the same values can be put back once the box
        // has closed.
        const int spooling = document_.GetSpooling();
        const int ripping = document_.GetRipping();
        const int printing = document_.GetPrinting();
        document_.SetSpooling(0);
        document_.SetRipping(0);
        document_.SetPrinting(0);
        // A kind with no open window gives null, which the cast passes on and the test skips. The
        // hidden windows are not shown again, as the program is about to close.
        for (DocumentWindow kind : {DocumentWindow::job_log, DocumentWindow::system_log,
                                    DocumentWindow::rip_status, DocumentWindow::printer_status})
            if (auto* window = dynamic_cast<QWidget*>(document_.GetWindow(kind))) {
                window->setEnabled(false);
                window->hide();
            }
        // The predicate needs both the time to be past and no job active. Set at second 1000, the
        // deadline is 1030, so it first holds at 1031; a job still active then keeps it false. It
        // looks the list up afresh each time, and a missing list counts as idle.
        const std::time_t deadline = std::time(nullptr) + 30;
        set_timed_box_closing_predicate([deadline] {
            JobList* list = get_the_job_list();
            return std::time(nullptr) > deadline && (list == nullptr || !list->any_active());
        });
        CTimedMessageBox box(window(), get_text(602), get_text(601),
                             {ui::Buttons::ok, ui::Icon::error, 0}, CTimedMessageBox::no_timeout,
                             false);
        box.DoModal();
        document_.SetSpooling(spooling);
        document_.SetRipping(ripping);
        document_.SetPrinting(printing);
        QApplication::restoreOverrideCursor();
    }
    log_error_line(L"There was a fatal Postscript error. The application is now going to shut down "
                   L"and re-launch..");
    const std::wstring server = !relaunch_.server.empty() ? relaunch_.server : own_program_path();
    const std::wstring relauncher =
        !relaunch_.relauncher.empty() ? relaunch_.relauncher : get_program_folder() + L"Lumivex";
    // The server's path is one argument of its own, whatever it holds.
    launch_process(relauncher, {L"/s", L"/w", L"0", L"/d", L"90", L"/c", server}, 0, false);
    // Comes after the launch, since a closing program might be gone before it could start another.
    if (relaunch_.close_main_window)
        relaunch_.close_main_window();
    else
        request_close();
}
