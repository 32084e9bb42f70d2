/*
 * Compares the free megabytes of the working folders with their limits and turns the result into
 * what to pause and which text to show. Folder and disk queries are passed in as functions and the
 * timer takes its clock the same way, so nothing here touches a disk directly.
 */
#include "Win/views/DiskSpaceGuard.h"

DiskSpaceReport check_disk_space(const DiskFolders& folders, uint64_t threshold_mb,
                                 const FreeSpaceQuery& free_mb, const FolderQuery& is_folder) {
    DiskSpaceReport report;
    if (!folders.page_buffer.empty() && is_folder(folders.page_buffer))
        report.page_buffer = free_mb(folders.page_buffer) <= page_buffer_threshold_mb;
    const auto low = [&](const std::wstring& path) {
        return !path.empty() && free_mb(path) <= threshold_mb;
    };
    report.saved_jobs = low(folders.saved_jobs);
    report.riped_pages = low(folders.riped_pages);
    report.temp_files = low(folders.temp_files);
    return report;
}

// Later tests override earlier ones: low saved jobs alone keep text 590, low riped pages or temp
// files give 591 and stop ripping too, and a low page buffer gives 592 and stops printing as well.
DiskShortage disk_shortage(const DiskSpaceReport& report) {
    DiskShortage shortage;
    shortage.pause_spooling = true;
    if (report.riped_pages || report.temp_files || report.page_buffer) {
        shortage.pause_ripping = true;
        shortage.text_id = 591;
    }
    if (report.page_buffer) {
        shortage.pause_printing = true;
        shortage.text_id = 592;
    }
    return shortage;
}

// An empty clock falls back to steady_clock. clock_ must stay declared before next_, whose
// initialiser calls it.
DiskCheckTimer::DiskCheckTimer(Clock clock)
    : clock_(clock ? std::move(clock) : Clock([] { return std::chrono::steady_clock::now(); })),
      next_(clock_()) {}
