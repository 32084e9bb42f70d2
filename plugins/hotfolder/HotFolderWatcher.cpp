/*
 * Finds finished files in a folder and hands each to a callback from one thread. Events and
 * listings both feed pending_, where a name waits with its due time and the snapshot it must still
 * match; deliver_due takes it from there and records what is left behind in handed_over_.
 * being_written_ keeps listings away from files whose close event is still to come. The three
 * containers have no lock: start fills them before the thread exists, and afterwards only the
 * thread uses them.
 */
#include "HotFolderWatcher.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hot_folder {

namespace {

constexpr uint32_t watched_events =
    IN_CLOSE_WRITE | IN_MOVED_TO | IN_MODIFY | IN_ATTRIB | IN_DELETE | IN_MOVED_FROM;

bool is_candidate(const std::string& name) {
    return !name.empty() && name[0] != '.';
}

// Answers 0 or an errno. For "/srv/hot" it makes "/srv", then "/srv/hot"; starting at index 1
// skips the root slash. mkdir also answers EEXIST for a plain file, so the final stat decides
// whether the path is a folder. An empty path makes nothing and ends as ENOENT.
int make_folder(const std::string& folder) {
    // Each missing component in turn, as a print shop's new hot folder needs.
    for (size_t at = 1; at <= folder.size(); ++at) {
        if (at != folder.size() && folder[at] != '/')
            continue;
        const std::string part = folder.substr(0, at);
        if (mkdir(part.c_str(), 0775) != 0 && errno != EEXIST)
            return errno;
    }
    struct stat st {};
    if (stat(folder.c_str(), &st) != 0)
        return errno;
    return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
}

void close_fd(int& fd) {
    if (fd >= 0)
        close(fd);
    fd = -1;
}

} // namespace

bool Watcher::Snapshot::operator==(const Snapshot& other) const {
    return device == other.device && inode == other.inode && type == other.type &&
           size == other.size && modified.tv_sec == other.modified.tv_sec &&
           modified.tv_nsec == other.modified.tv_nsec;
}

int Watcher::start(const std::string& folder, int32_t settle_ms, Deliver deliver, Ended ended,
                   Options options) {
    // A thread that ended by itself is still joinable, and assigning to a joinable std::thread
    // would terminate the process, so it is joined here first.
    stop();
    if (const int error = make_folder(folder))
        return error;
    if (options.events) {
        inotify_fd_ = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        if (inotify_fd_ < 0)
            return errno;
        if (inotify_add_watch(inotify_fd_, folder.c_str(), watched_events | IN_ONLYDIR) < 0) {
            const int error = errno;
            close_fd(inotify_fd_);
            return error;
        }
    }
    // Lets stop interrupt the poll in run, which may otherwise sleep until the next listing.
    wake_fd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wake_fd_ < 0) {
        const int error = errno;
        close_fd(inotify_fd_);
        return error;
    }
    folder_ = folder;
    settle_ = std::chrono::milliseconds(std::max(settle_ms, 0));
    moved_in_hold_ = std::chrono::milliseconds(std::max(options.moved_in_hold_ms, 0));
    options_ = options;
    deliver_ = std::move(deliver);
    on_ended_ = std::move(ended);
    ended_ = false;
    pending_.clear();
    handed_over_.clear();
    being_written_.clear();
    // Listed after the watch is in place, so that no file falls between the
    // two; one that is written on after this moves its own time on.
    list_folder(settle_);
    thread_ = std::thread([this] {
        const int why = run();
        if (why < 0)
            return;
        ended_ = true;
        if (on_ended_)
            on_ended_(why);
    });
    return 0;
}

void Watcher::stop() {
    if (thread_.joinable()) {
        // An eventfd takes exactly eight bytes. run does not read the count back, so the
        // descriptor stays readable and the request is seen even if the thread was busy delivering
        // when it was written.
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = write(wake_fd_, &one, sizeof one);
        thread_.join();
    }
    // Closed only after the join, because run polls both descriptors until it returns.
    close_fd(inotify_fd_);
    close_fd(wake_fd_);
}

// lstat describes a link itself, not its target, so links are reported as links. Folders answer
// false, which keeps subfolders such as "Processed" from being handed over.
bool Watcher::snapshot_of(const std::string& name, Snapshot& snapshot) const {
    struct stat st {};
    if (lstat((folder_ + "/" + name).c_str(), &st) != 0 || S_ISDIR(st.st_mode))
        return false;
    snapshot = {st.st_dev, st.st_ino, static_cast<mode_t>(st.st_mode & S_IFMT), st.st_size,
                st.st_mtim};
    return true;
}

void Watcher::wait_for(const std::string& name, Clock::duration hold) {
    Snapshot seen;
    if (!snapshot_of(name, seen)) {
        pending_.erase(name);
        return;
    }
    pending_[name] = Pending{Clock::now() + hold, hold, seen};
}

bool Watcher::list_folder(Clock::duration hold) {
    DIR* dir = opendir(folder_.c_str());
    // Only a missing folder ends the watch; another failure, such as too many open files, leaves
    // it to the next listing.
    if (dir == nullptr)
        return errno != ENOENT && errno != ENOTDIR;
    std::set<std::string> present;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (!is_candidate(name))
            continue;
        Snapshot now;
        if (!snapshot_of(name, now))
            continue;
        present.insert(name);
        // A waiting name keeps its due time. With a settle time of 5000 ms and a listing every
        // 2000 ms, restarting the wait here would keep the file from ever coming due.
        if (pending_.count(name) != 0 || being_written_.count(name) != 0)
            continue;
        if (const auto handed = handed_over_.find(name);
            handed != handed_over_.end() && handed->second == now)
            continue;
        pending_[name] = Pending{Clock::now() + hold, hold, now};
    }
    closedir(dir);
    // What went meanwhile is forgotten, so that a new file of its name is new.
    std::erase_if(handed_over_, [&](const auto& entry) { return present.count(entry.first) == 0; });
    std::erase_if(being_written_,
                  [&](const std::string& name) { return present.count(name) == 0; });
    return true;
}

int Watcher::read_events() {
    alignas(inotify_event) char buffer[16 * 1024];
    for (;;) {
        const ssize_t length = read(inotify_fd_, buffer, sizeof buffer);
        // The descriptor is non-blocking, so read fails once the queue is empty; that is the
        // normal way out.
        if (length <= 0)
            return 0;
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // Advanced before the event is looked at, since several branches below continue the
            // loop.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            if (event->mask & IN_IGNORED)
                return 1; // the folder itself is gone
            // Tested before the name, because an overflow event carries none and would be skipped
            // as nameless.
            if (event->mask & IN_Q_OVERFLOW) {
                // Events were dropped: what they told is in the folder itself.
                being_written_.clear();
                // The set was emptied first: a lost close event would otherwise leave its name
                // marked as being written, and the listing would pass it over.
                list_folder(settle_);
                continue;
            }
            if (event->len == 0 || !is_candidate(event->name))
                continue;
            const std::string name = event->name;
            if (event->mask & (IN_DELETE | IN_MOVED_FROM)) {
                pending_.erase(name);
                handed_over_.erase(name);
                being_written_.erase(name);
            } else if (event->mask & (IN_CLOSE_WRITE | IN_MOVED_TO)) {
                being_written_.erase(name);
                // A new close or move counts as a new file, even if its snapshot equals the one
                // handed over.
                handed_over_.erase(name);
                // With the defaults a moved-in file waits min(1000, 100) = 100 ms and a closed one
                // 1000 ms.
                wait_for(name,
                         event->mask & IN_MOVED_TO ? std::min(settle_, moved_in_hold_) : settle_);
            } else if (event->mask & IN_MODIFY) {
                // Written to: open for a writer, so its close decides.
                pending_.erase(name);
                being_written_.insert(name);
            } else if (const auto found = pending_.find(name); found != pending_.end()) {
                found->second.due =
                    Clock::now() + found->second.hold; // touched again: not settled yet
            }
        }
    }
}

void Watcher::deliver_due() {
    const auto now = Clock::now();
    for (auto it = pending_.begin(); it != pending_.end();) {
        Pending& pending = it->second;
        if (pending.due > now) {
            ++it;
            continue;
        }
        // Copied, because erasing the entry below destroys the key.
        const std::string name = it->first;
        Snapshot current;
        if (!snapshot_of(name, current)) {
            it = pending_.erase(it);
            continue;
        }
        if (!(current == pending.seen)) {
            // Still being written where no event tells (a network share).
            pending.seen = current;
            pending.due = now + pending.hold;
            ++it;
            continue;
        }
        // Erased before the callback, so that each wait leads to one delivery at most.
        it = pending_.erase(it);
        being_written_.erase(name);
        deliver_(name);
        // Looked at after the callback: a file still there is remembered as it is now, so that
        // later listings leave it alone until it changes.
        if (Snapshot left; snapshot_of(name, left))
            handed_over_[name] = left;
        else
            handed_over_.erase(name);
    }
}

int Watcher::run() {
    const auto interval = std::chrono::milliseconds(std::max(options_.list_interval_ms, 1));
    // Found by a listing, a file waits at least one interval, so that a
    // writer no event tells of is seen to have stopped.
    const Clock::duration listed_hold = std::max<Clock::duration>(settle_, interval);
    // start has already listed the folder, so the first listing here comes one interval later.
    // Files it finds wait the longer of settle time and interval: 2000 ms for 1000 and 2000.
    auto next_listing = Clock::now() + interval;
    for (;;) {
        auto wake_at = next_listing;
        for (const auto& [name, pending] : pending_)
            wake_at = std::min(wake_at, pending.due);
        // Rounded up: 0.4 ms left would otherwise become a timeout of 0 and the loop would spin
        // until the file is due. An overdue entry gives 0, and waits are capped at a minute.
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(wake_at - Clock::now());
        const int timeout = static_cast<int>(std::clamp<int64_t>(wait.count(), 0, 60000));
        pollfd fds[2] = {{wake_fd_, POLLIN, 0}, {inotify_fd_, POLLIN, 0}};
        if (poll(fds, inotify_fd_ >= 0 ? 2 : 1, timeout) < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        // Checked before anything else, so no further file is delivered once stop has asked; names
        // still waiting are found again by the next start.
        if (fds[0].revents != 0)
            return -1;
        // Read before deliver_due, so that a write or removal just reported still cancels a
        // delivery.
        if (inotify_fd_ >= 0 && read_events() != 0)
            return 0;
        if (Clock::now() >= next_listing) {
            if (!list_folder(listed_hold))
                return 0;
            next_listing = Clock::now() + interval;
        }
        deliver_due();
    }
}

} // namespace hot_folder
