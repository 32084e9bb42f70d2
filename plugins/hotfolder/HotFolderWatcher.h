#pragma once
// The thread that watches one folder and hands over each file once it is
// complete. Two ways find files: the kernel's events (inotify), which tell of
// a file closed after writing or moved in at once, and a listing of the
// folder on a short interval, which finds what no event told of: files
// written from another machine onto a network share (NFS, SMB), where the
// local kernel sees nothing, and entries made without writing (links, pipes,
// devices), which are handed over too so that the input can refuse them.
//
// A file is handed over once it has been left alone for the settle time
// after its close, or, found by a listing, for the settle time and at least
// one interval: its size, time and identity are looked at again before it
// goes, and a change starts its wait afresh. A file moved in (renamed into
// the folder, as copying tools and spoolers finish a file) arrives whole, so
// it waits only long enough for a writer that still has it open to show
// itself (moved_in_hold, or the settle time if that is shorter). A file a
// local writer still has open (written to, not yet closed) is left to its
// close event. Names beginning with "." (the temporary files of copying
// tools) are passed over.
// The files already in the folder when watching starts are taken as if they
// had just been closed, and so is every file found when the kernel's event
// queue overflowed. A name that was handed over and is still there, unchanged
// (a file the input refused or could not take), is not handed over again
// until it changes or the watcher starts again.
//
// The thread ends by itself when the folder goes (removed or unmounted) or
// cannot be watched any more: it tells ended why, and is_running then answers
// false, so that the next start watches again.
//
// start and stop run on the user-interface thread; deliver and ended run on
// the watcher's own thread, one file at a time. Everything else is the
// thread's own once it runs.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <sys/types.h>
#include <thread>

namespace hot_folder {

struct WatcherOptions {
    // Whether the kernel's events are asked for; without them only the
    // listing finds files.
    bool events = true;
    // How often the folder is listed.
    int32_t list_interval_ms = 2000;
    // How long a file moved in waits for a write that shows it still open.
    int32_t moved_in_hold_ms = 100;
};

class Watcher {
public:
    using Deliver = std::function<void(const std::string& name)>;
    // The errno of the failure, or 0 when the folder itself went away.
    using Ended = std::function<void(int error)>;

    using Options = WatcherOptions;

    Watcher() = default;
    ~Watcher() { stop(); }
    Watcher(const Watcher&) = delete;
    Watcher& operator=(const Watcher&) = delete;

    // 0, or the errno of what failed (the folder cannot be made or watched).
    int start(const std::string& folder, int32_t settle_ms, Deliver deliver, Ended ended = {},
              Options options = {});
    // Waits for the thread; a file being delivered is finished first.
    void stop();
    // False before start, after stop, and once the thread ended by itself.
    bool is_running() const { return thread_.joinable() && !ended_; }

private:
    using Clock = std::chrono::steady_clock;
    // What a folder entry is, as far as telling a change goes.
    struct Snapshot {
        dev_t device = 0;
        ino_t inode = 0;
        mode_t type = 0;
        off_t size = 0;
        timespec modified{};
        bool operator==(const Snapshot& other) const;
    };
    struct Pending {
        Clock::time_point due;
        // How long the entry must stay as seen before it goes.
        Clock::duration hold;
        Snapshot seen;
    };

    // The thread's loop; the errno that ended it, 0 when the folder went, or
    // -1 when stop asked.
    int run();
    // Reads the events waiting; 0, or what ended the thread as run answers.
    int read_events();
    // Every entry not yet waiting, nor handed over unchanged, nor open for a
    // local writer, waits hold (at least the settle time); false when the
    // folder is gone.
    bool list_folder(Clock::duration hold);
    // Hands over what is due and still as it was seen.
    void deliver_due();
    void wait_for(const std::string& name, Clock::duration hold);
    bool snapshot_of(const std::string& name, Snapshot& snapshot) const;

    std::string folder_;
    Clock::duration settle_{};
    Clock::duration moved_in_hold_{};
    Options options_;
    Deliver deliver_;
    Ended on_ended_;
    std::atomic<bool> ended_{false};
    std::map<std::string, Pending> pending_;
    std::map<std::string, Snapshot> handed_over_;
    std::set<std::string> being_written_;
    int inotify_fd_ = -1;
    int wake_fd_ = -1;
    std::thread thread_;
};

} // namespace hot_folder
