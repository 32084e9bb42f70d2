/*
 * Collects the paths that queued jobs name, then hands four folders to purge_folder with that set
 * and each folder's own limits. Without preferences nothing is purged, since three of the folders
 * come from them.
 */
#include "jobinput/PurgeWorkingFiles.h"

#include "core/CoreLog.h"
#include "core/HalvionPrefs.h"
#include "core/PurgeFolder.h"
#include "foundation/ProgramPaths.h"
#include "jobs/JobClock.h"
#include "jobs/JobList.h"

#include <memory>

std::vector<std::wstring> get_files_in_use() {
    std::vector<std::wstring> paths;
    JobList* list = get_the_job_list();
    if (list == nullptr) {
        log_missing_list(L"Job List");
        return paths;
    }
    for (const int32_t id : list->get_order()) {
        // The loop owns the object it gets and frees it at the end of each turn.
        const std::unique_ptr<Job> job(list->get(id));
        if (job == nullptr)
            continue; // gone since the order was copied
        std::vector<std::wstring> names;
        job->get_file_names(names);
        paths.insert(paths.end(), names.begin(), names.end());
        paths.push_back(job->spool_path);
    }
    return paths;
}

void purge_working_files() {
    HalvionPrefs* prefs = the_prefs;
    if (prefs == nullptr)
        return;
    // One clock reading serves all the folders, so their files are judged at the same moment.
    const std::time_t now = job_time_now();
    const FilesInUse in_use(get_files_in_use());

    std::wstring program;
    get_program_dir(program);
    const struct {
        std::wstring folder;
        PurgeLimits limits;
    } folders[] = {
        {prefs->get_saved_jobs_folder(),
         {0, prefs->get_spooled_files_days(), prefs->get_spooled_files_space(), false}},
        {prefs->get_riped_pages_folder(),
         {0, prefs->get_riped_files_days(), prefs->get_riped_files_space(), false}},
        {prefs->get_temp_files_folder(), {1, 0, 0, true}},
        {program + L"/PS Logs/", {3, 0, 50, false}},
    };
    // A folder with an empty name is skipped and never reaches purge_folder.
    for (const auto& [folder, limits] : folders)
        if (!folder.empty())
            purge_folder(folder, in_use, now, limits);
}
