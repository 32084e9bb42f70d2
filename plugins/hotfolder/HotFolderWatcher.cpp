#include "HotFolderWatcher.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <dirent.h>
#include <map>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hot_folder {

namespace {

constexpr uint32_t watched_events = IN_CLOSE_WRITE | IN_MOVED_TO | IN_MODIFY | IN_ATTRIB;

bool is_candidate(const std::string& name) { return !name.empty() && name[0] != '.'; }

bool is_plain_file(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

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

} // namespace

int Watcher::start(const std::string& folder, int32_t settle_ms, Deliver deliver, Ended ended) {
    stop();
    if (const int error = make_folder(folder))
        return error;
    inotify_fd_ = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (inotify_fd_ < 0)
        return errno;
    if (inotify_add_watch(inotify_fd_, folder.c_str(), watched_events | IN_ONLYDIR) < 0) {
        const int error = errno;
        close(inotify_fd_);
        inotify_fd_ = -1;
        return error;
    }
    wake_fd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wake_fd_ < 0) {
        const int error = errno;
        close(inotify_fd_);
        inotify_fd_ = -1;
        return error;
    }
    folder_ = folder;
    settle_ms_ = settle_ms;
    deliver_ = std::move(deliver);
    on_ended_ = std::move(ended);
    ended_ = false;
    // Listed after the watch is in place, so that no file falls between the
    // two; one that is written on after this moves its own time on.
    pending_.clear();
    list_folder();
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

void Watcher::list_folder() {
    const auto due = Clock::now() + std::chrono::milliseconds(settle_ms_);
    if (DIR* dir = opendir(folder_.c_str())) {
        while (const dirent* entry = readdir(dir))
            if (is_candidate(entry->d_name) && is_plain_file(folder_ + "/" + entry->d_name))
                pending_.try_emplace(entry->d_name, due);
        closedir(dir);
    }
}

void Watcher::stop() {
    if (thread_.joinable()) {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = write(wake_fd_, &one, sizeof one);
        thread_.join();
    }
    for (int* fd : {&inotify_fd_, &wake_fd_})
        if (*fd >= 0) {
            close(*fd);
            *fd = -1;
        }
}

int Watcher::run() {
    const auto settle = std::chrono::milliseconds(settle_ms_);
    std::map<std::string, Clock::time_point>& pending = pending_;

    alignas(inotify_event) char buffer[16 * 1024];
    for (;;) {
        int timeout = -1;
        if (!pending.empty()) {
            const auto first = std::min_element(pending.begin(), pending.end(), [](const auto& a, const auto& b) {
                return a.second < b.second;
            });
            const auto wait = std::chrono::ceil<std::chrono::milliseconds>(first->second - Clock::now());
            timeout = static_cast<int>(std::max<int64_t>(0, wait.count()));
        }
        pollfd fds[2] = {{inotify_fd_, POLLIN, 0}, {wake_fd_, POLLIN, 0}};
        if (poll(fds, 2, timeout) < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (fds[1].revents != 0)
            return -1;

        for (;;) {
            const ssize_t length = read(inotify_fd_, buffer, sizeof buffer);
            if (length <= 0)
                break;
            for (ssize_t at = 0; at < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                if (event->mask & IN_IGNORED)
                    return 0; // the folder itself is gone
                if (event->mask & IN_Q_OVERFLOW) {
                    // Events were dropped: what they told is in the folder itself.
                    list_folder();
                    continue;
                }
                if (event->len == 0 || !is_candidate(event->name))
                    continue;
                const std::string name = event->name;
                if (event->mask & (IN_CLOSE_WRITE | IN_MOVED_TO))
                    pending[name] = Clock::now() + settle;
                else if (const auto found = pending.find(name); found != pending.end())
                    found->second = Clock::now() + settle; // touched again: not settled yet
            }
        }

        const auto now = Clock::now();
        for (auto it = pending.begin(); it != pending.end();) {
            if (it->second > now) {
                ++it;
                continue;
            }
            const std::string name = it->first;
            it = pending.erase(it);
            if (is_plain_file(folder_ + "/" + name))
                deliver_(name);
        }
    }
}

} // namespace hot_folder
