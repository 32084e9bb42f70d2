/*
 * Lists a folder once and deletes from it in two passes: first the eligible files past the upper
 * age limit, in listing order, then the other eligible ones, oldest first, until the running total
 * fits the space limit. The in-use check folds the case of the stored paths and of the asked path
 * alike.
 */
#include "core/PurgeFolder.h"

#include "foundation/FileUtilities.h"
#include "foundation/FolderInventory.h"
#include "platform/Unicode.h"

#include <algorithm>

namespace {

constexpr double seconds_per_day = 86400;
// Files younger than this may still be in the making.
constexpr double grace_seconds = 300;

struct Candidate {
    // Points into the listing, which purge_folder holds until it returns.
    const FolderFileInfo* file;
    std::wstring path;
};

} // namespace

FilesInUse::FilesInUse(const std::vector<std::wstring>& paths) {
    folded_.reserve(paths.size());
    for (const auto& path : paths)
        folded_.push_back(platform::fold_case(path));
    // contains uses a binary search, which finds nothing reliably unless the folded paths are
    // sorted.
    std::sort(folded_.begin(), folded_.end());
}

bool FilesInUse::contains(const std::wstring& path) const {
    return std::binary_search(folded_.begin(), folded_.end(), platform::fold_case(path));
}

void purge_folder(const std::wstring& folder, const FilesInUse& in_use, std::time_t now,
                  const PurgeLimits& limits) {
    const double min_age = limits.min_days * seconds_per_day;
    const double max_age = limits.max_days * seconds_per_day;
    const double limit_kb = limits.space_mb * 1024.0;

    int32_t count = 0;
    double total_kb = 0;
    const auto files = collect_folder_files(folder, count, total_kb);
    if (files == nullptr || count == 0)
        return;

    std::vector<Candidate> candidates;
    for (int32_t i = 0; i < count; ++i) {
        const FolderFileInfo& file = files[i];
        const double age = static_cast<double>(now) - static_cast<double>(file.last_write);
        std::wstring path = folder + file.name;
        // The comparisons are strict: with min_days 1, a file exactly 86400 seconds old stays. A
        // last write later than now gives a negative age, so that file stays too.
        if (!(age > grace_seconds && age > min_age) || in_use.contains(path))
            continue;
        if (age > max_age) {
            if (delete_file(path))
                total_kb -= file.size / 1024;
        } else {
            candidates.push_back({&file, std::move(path)});
        }
    }

    // Judges the total left after the age pass, so a folder that pass brought down to the limit
    // loses nothing more.
    if (limits.skip_space_pass || candidates.empty() || !(total_kb > limit_kb))
        return;
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) {
                         return a.file->last_write < b.file->last_write;
                     });
    for (const Candidate& candidate : candidates) {
        if (!delete_file(candidate.path))
            continue;
        total_kb -= candidate.file->size / 1024;
        if (total_kb <= limit_kb)
            break;
    }
}
