// The File menu's log commands: clearing the job log or the system log
// (after asking) and exporting either as text under a name stamped with the
// time.

#include "Win/views/CHalvion6View.h"

#include "Win/layer/MessageBox.h"
#include "core/CoreLog.h"
#include "core/CoreObjects.h"
#include "foundation/SystemLog.h"
#include "foundation/TextCatalogue.h"
#include "jobs/JobLog.h"

#include <ctime>

// Null when there is no job log or the object is of another class, so callers test the result.
JobLog* CHalvion6View::the_job_log() {
    return dynamic_cast<JobLog*>(get_job_log());
}

void CHalvion6View::clear_log(bool job_log) {
    const std::wstring text = get_text(job_log ? 579 : 581);
    const std::wstring caption = get_text(job_log ? 578 : 580);
    // Any answer but yes, closing the box included, leaves the log untouched.
    if (ui::ask_yes_no(this, text, caption) != ui::Answer::yes)
        return;
    if (job_log) {
        if (JobLog* log = the_job_log()) {
            // The qualified name calls LogFile's own version even if JobLog overrides it;
            // clear_data is then called separately for what JobLog holds.
            log->LogFile::clear();
            log->clear_data();
        } else {
            log_missing_list(L"Job Log");
        }
    } else {
        use_system_log([](SystemLog& log) { log.clear(); });
    }
}

void CHalvion6View::export_log(bool job_log) {
    const std::time_t now = std::time(nullptr);
    wchar_t stamp[64] = {};
    // Local time without colons or slashes, so that it can stand in a file name: 14:07:09 is
    // written 140709.
    std::wcsftime(stamp, 64, L"%Y-%m-%d %H%M%S", std::localtime(&now));
    const std::wstring proposed = format_text1(job_log ? 598 : 600, stamp);
    const std::wstring path =
        dialogs_.choose_export_path(this, proposed, get_text(job_log ? 597 : 599));
    // An empty path means the chooser was cancelled.
    if (path.empty())
        return;
    if (job_log) {
        if (JobLog* log = the_job_log())
            log->export_text(path);
        else
            log_missing_list(L"Job Log");
    } else {
        use_system_log([&](SystemLog& log) { log.save_as(path); });
    }
}
