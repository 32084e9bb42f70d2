#pragma once
// Removing old files from one of the server's working folders, by age and by
// the space the folder takes, sparing the files queued jobs still use.
//
// A file younger than five minutes is never touched, whatever the limits: a
// pipeline may be writing it, and the files-in-use list cannot know of it yet.
//
// Runs on the Scheduler's thread; the folder is listed once per call and
// nothing here throws.

#include <ctime>
#include <string>
#include <vector>

// The paths queued jobs use, compared without regard to case.
class FilesInUse {
public:
    FilesInUse() = default;
    explicit FilesInUse(const std::vector<std::wstring>& paths);

    bool contains(const std::wstring& path) const;
    bool empty() const { return folded_.empty(); }

private:
    std::vector<std::wstring> folded_; // case-folded, sorted
};

struct PurgeLimits {
    int32_t min_days = 0; // files at most this old stay
    int32_t max_days = 0; // files older than this go at once
    int32_t space_mb = 0; // the folder's allowed size
    bool skip_space_pass = false;
};

// folder ends with a separator. Files past max_days go; younger ones past
// min_days (and five minutes) go oldest first while the folder's listed total
// is above space_mb. A file that cannot be deleted stays and stays counted.
void purge_folder(const std::wstring& folder, const FilesInUse& in_use, std::time_t now,
                  const PurgeLimits& limits);
