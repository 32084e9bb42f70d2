#pragma once
// The low-disk guard of the queue view: which working folders are short of
// space, and a check that runs at most once per interval on a 64-bit
// monotonic clock (a 32-bit tick count would wrap after 49 days and then
// never check again).
//
// The page-buffer folder stands for the volume the interpreter's page
// buffers live on: only while it exists is that volume tested, against its
// own limit.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

struct DiskFolders {
    std::wstring saved_jobs;
    std::wstring riped_pages;
    std::wstring temp_files;
    std::wstring page_buffer = L"C:\\VurPbuf";
};

struct DiskSpaceReport {
    bool saved_jobs = false;
    bool riped_pages = false;
    bool temp_files = false;
    bool page_buffer = false;
    bool any() const { return saved_jobs || riped_pages || temp_files || page_buffer; }
};

// Free megabytes on the volume of a path.
using FreeSpaceQuery = std::function<uint64_t(const std::wstring& path)>;
using FolderQuery = std::function<bool(const std::wstring& path)>;

inline constexpr uint64_t low_disk_threshold_mb = 250;
inline constexpr uint64_t page_buffer_threshold_mb = 500;

// A folder is low at threshold_mb free or less; empty paths are passed over.
DiskSpaceReport check_disk_space(const DiskFolders& folders, uint64_t threshold_mb,
                                 const FreeSpaceQuery& free_mb, const FolderQuery& is_folder);

// What the guard pauses and the text it shows (590, 591 or 592).
struct DiskShortage {
    bool pause_spooling = false;
    bool pause_ripping = false;
    bool pause_printing = false;
    uint32_t text_id = 590;
};
DiskShortage disk_shortage(const DiskSpaceReport& report);

class DiskCheckTimer {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    static constexpr std::chrono::milliseconds interval{120000};

    // The first check is due at once.
    explicit DiskCheckTimer(Clock clock = {});
    bool due() const { return clock_() >= next_; }
    // The next check one interval from now.
    void checked() { next_ = clock_() + interval; }

private:
    Clock clock_;
    std::chrono::steady_clock::time_point next_;
};
