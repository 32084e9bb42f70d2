#pragma once
// The thread that watches one folder with inotify and hands over each file
// once it is complete: closed after writing (or moved in) and then left alone
// for the settle time. Files being written are not taken: they raise no
// close event until their writer is done. Names beginning with "." (the
// temporary files of copying tools) are passed over; the files already in the
// folder when watching starts are taken as if they had just been closed, and
// so is every file found when the kernel's event queue overflowed (a burst of
// files dropped at once): the folder is listed again.
//
// The thread ends by itself when the folder goes (removed or unmounted) or
// cannot be watched any more: it tells ended why, and is_running then answers
// false, so that the next start watches again.
//
// start and stop run on the user-interface thread; deliver and ended run on
// the watcher's own thread, one file at a time.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <thread>

namespace hot_folder {

class Watcher {
public:
    using Deliver = std::function<void(const std::string& name)>;
    // The errno of the failure, or 0 when the folder itself went away.
    using Ended = std::function<void(int error)>;

    Watcher() = default;
    ~Watcher() { stop(); }
    Watcher(const Watcher&) = delete;
    Watcher& operator=(const Watcher&) = delete;

    // 0, or the errno of what failed (the folder cannot be made or watched).
    int start(const std::string& folder, int32_t settle_ms, Deliver deliver, Ended ended = {});
    // Waits for the thread; a file being delivered is finished first.
    void stop();
    // False before start, after stop, and once the thread ended by itself.
    bool is_running() const { return thread_.joinable() && !ended_; }

private:
    // The thread's loop; the errno that ended it, 0 when the folder went, or
    // -1 when stop asked.
    int run();
    // Every file in the folder not yet waiting becomes due after the settle time.
    void list_folder();

    std::string folder_;
    int32_t settle_ms_ = 0;
    Deliver deliver_;
    Ended on_ended_;
    std::atomic<bool> ended_{false};
    using Clock = std::chrono::steady_clock;
    // Files seen and waiting for their settle time: name -> when to take it.
    // Filled by start, then the thread's own.
    std::map<std::string, Clock::time_point> pending_;
    int inotify_fd_ = -1;
    int wake_fd_ = -1;
    std::thread thread_;
};

} // namespace hot_folder
