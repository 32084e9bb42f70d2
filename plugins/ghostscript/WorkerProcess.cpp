#include "WorkerProcess.h"

#include "PluginKit.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <poll.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace gs_worker {

WorkerProcess::~WorkerProcess() {
    stop();
}

bool WorkerProcess::start(const WorkerSetup& setup) {
    stop();
    halted_ = false;
    exit_status_.reset();
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0)
        return false;
    raster_file_ = make_raster_file();
    std::error_code no_temp;
    std::string folder =
        (std::filesystem::temp_directory_path(no_temp) / "varonyx-ps-XXXXXX").string();
    if (raster_file_ < 0 || ::mkdtemp(folder.data()) == nullptr) {
        ::close(pair[0]);
        ::close(pair[1]);
        stop();
        return false;
    }
    marks_folder_ = folder;
    const std::string marks_file = marks_folder_ + "/marks.ps";

    std::error_code no_folder;
    const bool has_folder =
        !setup.folder.empty() && std::filesystem::is_directory(setup.folder, no_folder);
    // The worker finds its socket and raster file at fixed numbers.
    constexpr int worker_channel = 3, worker_raster = 4;
    std::vector<std::string> args = {setup.program, std::to_string(worker_channel),
                                     std::to_string(worker_raster), marks_file,
                                     "-f" + std::to_string(setup.display_format)};
    for (const auto& path : setup.readable) {
        if (has_folder || path.starts_with('/'))
            args.push_back("-r" + path);
    }
    for (const auto& path : setup.writable) {
        if (has_folder || path.starts_with('/'))
            args.push_back("-w" + path);
    }
    if (setup.memory_ceiling > 0)
        args.push_back("-m" + std::to_string(setup.memory_ceiling));
    if (setup.job_memory > 0)
        args.push_back("-j" + std::to_string(setup.job_memory));
    platform::ChildSpec child;
    child.arguments = std::move(args);
    child.working_folder = has_folder ? setup.folder : marks_folder_;
    child.descriptors = {{worker_channel, pair[1]}, {worker_raster, raster_file_}};
    const pid_t pid = plugin_kit::start_child(child);
    ::close(pair[1]);
    channel_ = pair[0];
    if (pid < 0) {
        stop();
        return false;
    }
    {
        std::lock_guard lock(pid_lock_);
        pid_ = pid;
    }
    const std::optional<Message> ready = receive();
    if (!ready || ready->kind != Kind::done || decode_int(ready->payload) < 0) {
        stop();
        return false;
    }
    return true;
}

bool WorkerProcess::send(Kind kind, std::string_view payload) {
    return channel_ >= 0 && send_message(channel_, kind, payload);
}

// The worker and the driving thread take turns, and each page the worker
// draws is read next by that thread: on one processor the page is still in
// its caches, on two it crosses between them, which costs more than the
// drawing. Left free, the scheduler wakes each on whichever processor is
// idle at that moment.
void WorkerProcess::begin_turns() {
    if (turns_held_)
        return;
    const int cpu = ::sched_getcpu();
    if (cpu < 0 || ::sched_getaffinity(0, sizeof caller_mask_, &caller_mask_) != 0)
        return;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    std::lock_guard lock(pid_lock_);
    if (pid_ <= 0 || ::sched_setaffinity(pid_, sizeof one, &one) != 0)
        return;
    caller_ = ::gettid();
    ::sched_setaffinity(caller_, sizeof one, &one);
    turns_held_ = true;
}

void WorkerProcess::end_turns() {
    if (!turns_held_)
        return;
    turns_held_ = false;
    ::sched_setaffinity(caller_, sizeof caller_mask_, &caller_mask_);
    std::lock_guard lock(pid_lock_);
    if (pid_ > 0)
        ::sched_setaffinity(pid_, sizeof caller_mask_, &caller_mask_);
}

std::optional<Message> WorkerProcess::receive() {
    if (channel_ < 0)
        return std::nullopt;
    return receive_message(channel_);
}

bool WorkerProcess::silent_for(std::chrono::milliseconds wait) {
    if (channel_ < 0)
        return false;
    pollfd ready{channel_, POLLIN, 0};
    return ::poll(&ready, 1, int(wait.count())) == 0;
}

uint64_t WorkerProcess::raster_size() const {
    struct stat info {};
    return raster_file_ >= 0 && ::fstat(raster_file_, &info) == 0 ? uint64_t(info.st_size) : 0;
}

unsigned char* WorkerProcess::raster(const PageNotice& notice, size_t bytes) {
    struct stat info {};
    if (::fstat(raster_file_, &info) != 0 || notice.offset > uint64_t(info.st_size) ||
        bytes > uint64_t(info.st_size) - notice.offset)
        return nullptr;
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    const uint64_t start = notice.offset / page * page;
    const size_t lead = size_t(notice.offset - start);
    // Pages of one size lie at one place: the mapping of the last page serves.
    if (mapped_ != nullptr && mapped_start_ == start && mapped_size_ == bytes + lead)
        return static_cast<unsigned char*>(mapped_) + lead;
    unmap();
    // The worker has drawn the page: its memory is there to be mapped in one
    // go, not faulted in a page at a time as the page is read.
    void* address = ::mmap(nullptr, bytes + lead, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE,
                           raster_file_, off_t(start));
    if (address == MAP_FAILED)
        return nullptr;
    mapped_ = address;
    mapped_start_ = start;
    mapped_size_ = bytes + lead;
    return static_cast<unsigned char*>(address) + lead;
}

void WorkerProcess::unmap() {
    if (mapped_ != nullptr)
        ::munmap(mapped_, mapped_size_);
    mapped_ = nullptr;
    mapped_size_ = 0;
}

bool WorkerProcess::ended() {
    std::lock_guard lock(pid_lock_);
    if (pid_ <= 0)
        return channel_ >= 0;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) != pid_)
        return false;
    exit_status_ = status;
    pid_ = 0;
    return true;
}

void WorkerProcess::halt() {
    std::lock_guard lock(pid_lock_);
    if (pid_ > 0) {
        halted_ = true;
        ::kill(pid_, SIGKILL);
    }
}

void WorkerProcess::stop() {
    // Before the worker is reaped, while its id is still its own.
    end_turns();
    unmap();
    if (channel_ >= 0) {
        // Closing the socket ends a waiting worker; one that is busy is ended.
        ::shutdown(channel_, SHUT_RDWR);
        ::close(channel_);
        channel_ = -1;
    }
    pid_t pid;
    {
        std::lock_guard lock(pid_lock_);
        pid = pid_;
        if (pid > 0) {
            int status = 0;
            // A worker that does not leave at once is ended.
            pid_t reaped = 0;
            for (int tries = 0; (reaped = ::waitpid(pid, &status, WNOHANG)) == 0; ++tries) {
                if (tries == 200)
                    ::kill(pid, SIGKILL);
                ::usleep(tries < 200 ? 5000 : 1000);
            }
            if (reaped == pid)
                exit_status_ = status;
        }
        pid_ = 0;
    }
    if (raster_file_ >= 0)
        ::close(raster_file_);
    raster_file_ = -1;
    if (!marks_folder_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(marks_folder_, ignored);
        marks_folder_.clear();
    }
}

} // namespace gs_worker
