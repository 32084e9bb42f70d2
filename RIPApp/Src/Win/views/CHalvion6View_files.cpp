// Print File and dropped files: each file becomes a job through the job
// parameters sheet. A dropped shortcut stands for its target; a dropped job
// of the program's own lists is taken and has no further effect.

#include "Win/views/CHalvion6View.h"

#include "Win/layer/JobClipboard.h"
#include "Win/layer/MessageBox.h"
#include "Win/views/CommandRights.h"
#include "core/CRoles.h"
#include "core/CoreLog.h"
#include "core/HalvionPrefs.h"
#include "foundation/FileUtilities.h"
#include "jobs/Job.h"
#include "jobs/JobList.h"
#include "jobs/JobLog.h"
#include "jobs/NamedJobSet.h"
#include "platform/Unicode.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <algorithm>
#include <exception>
#include <utility>

void CHalvion6View::submit_file(const std::wstring& chosen, bool dropped) {
    std::wstring path = chosen;
    if (dropped) {
        const std::wstring extension = path.substr(std::min(path.size(), path.find_last_of(L'.')));
        if (platform::equal_no_case(extension, L".lnk")) {
            std::wstring target = path;
            if (resolve_shortcut(target))
                path = target;
        }
    }
    const size_t slash = path.find_last_of(L"/\\");
    const std::wstring title = slash == std::wstring::npos ? path : path.substr(slash + 1);
    std::wstring error_text;
    std::unique_ptr<Job> job;
    try {
        job = Job::create_for_file(get_default_job_settings(), 0, Job::source_other, title, path, 0,
                                   &error_text);
    } catch (const std::exception& e) {
        // Only a shortage of memory passes out of the job's making.
        if (JobLog* log = the_job_log())
            log->add_unsupported_file(title, platform::from_utf8(e.what()), 0);
        else
            log_missing_list(L"Job Log");
        return;
    }
    if (!job) {
        if (!error_text.empty())
            ui::message_box(this, error_text, L"", {ui::Buttons::ok, ui::Icon::warning, 0});
        return;
    }
    if (!dropped) {
        // A chosen file starts without device links: its own are worked out for it.
        JobSettings settings = job->get_settings();
        settings.clear_link_profiles();
        job->set_settings(settings);
    } else {
        JobSettings settings = job->get_settings();
        // The operator's own file: never deleted with the spooled data.
        settings.delete_input = false;
        job->set_settings(settings);
        // The job is the file owner's, else the person at the server's.
        const std::wstring owner = get_file_owner(path);
        job->set_name(owner.empty() ? HalvionPrefs::get_user_name() : owner);
    }
    if (!run_job_sheet(*job, true, true))
        return;
    JobList* jobs = get_the_job_list();
    if (jobs == nullptr) {
        log_missing_list(L"Job List");
        return;
    }
    jobs->add_and_save(std::move(job));
}

void CHalvion6View::run_print_file() {
    const std::wstring path = dialogs_.choose_file_to_print(this);
    if (!path.empty())
        submit_file(path, false);
}

void CHalvion6View::OnDropFiles(const std::vector<std::wstring>& paths) {
    for (const std::wstring& path : paths)
        submit_file(path, true);
}

bool CHalvion6View::accepts_drop(const QMimeData* data) const {
    if (data == nullptr || !has_permission(0, get_roles().get_current_role()))
        return false;
    if (ui::offers_job(data))
        return true;
    return accept_files_ && data->hasUrls();
}

bool CHalvion6View::take_drop(const QMimeData* data) {
    if (!accepts_drop(data))
        return false;
    // A job dragged from one of the lists is taken and has no further effect.
    if (ui::offers_job(data))
        return true;
    std::vector<std::wstring> paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            paths.push_back(url.toLocalFile().toStdWString());
    OnDropFiles(paths);
    return true;
}

void CHalvion6View::dragEnterEvent(QDragEnterEvent* event) {
    if (accepts_drop(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void CHalvion6View::dragMoveEvent(QDragMoveEvent* event) {
    if (accepts_drop(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void CHalvion6View::dropEvent(QDropEvent* event) {
    if (take_drop(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}
