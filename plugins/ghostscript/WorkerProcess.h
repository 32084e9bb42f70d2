#pragma once
// The plug-in's end of one Ghostscript worker process: starts it, exchanges
// messages with it, maps the raster it draws and ends it.
//
// One thread drives the worker (start, send, receive, raster, stop); halt
// may be called from any other thread at any time and only ends the
// process, after which the driving thread's receive answers nothing.

#include "WorkerProtocol.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <sched.h>
#include <string>
#include <sys/types.h>
#include <vector>

namespace gs_worker {

struct WorkerSetup {
    std::string program; // the worker executable
    // Its working folder: the jobs' relative paths. When it is missing the
    // worker works in a private empty folder and no relative path is given
    // to it: a relative path must never reach the server's own folder.
    std::string folder;
    std::vector<std::string> readable; // paths a job may read
    std::vector<std::string> writable; // paths a job may write
    unsigned display_format = 0;       // the raster layout of its pages
    uint64_t memory_ceiling = 0;       // bytes the worker may take; 0 none
    // Bytes the interpreter may hold for a job besides its page's raster
    // (Ghostscript's -K); 0 none.
    uint64_t job_memory = 0;
};

class WorkerProcess {
public:
    WorkerProcess() = default;
    ~WorkerProcess();
    WorkerProcess(const WorkerProcess&) = delete;
    WorkerProcess& operator=(const WorkerProcess&) = delete;

    // Starts the worker and waits until its interpreter is ready; false when
    // it could not be started or its interpreter did not start.
    bool start(const WorkerSetup& setup);
    bool running() const { return channel_ >= 0; }

    bool send(Kind kind, std::string_view payload = {});
    std::optional<Message> receive();
    // True when the worker says nothing for that long (it is busy), false
    // as soon as it says something or has gone.
    bool silent_for(std::chrono::milliseconds wait);

    // The raster of a page notice, mapped until a later call or stop;
    // null when it lies outside the raster file.
    unsigned char* raster(const PageNotice& notice, size_t bytes);

    // From the start of a job to its end the worker and the calling thread
    // share the processor the thread is on; end_turns gives both the
    // thread's former processors back. Nothing is held when the system
    // refuses.
    void begin_turns();
    void end_turns();

    // Ends the process and waits for it.
    void stop();
    // Ends the process from any thread; the driving thread sees it gone.
    void halt();
    bool halted() const { return halted_; }
    // Whether the process has ended by itself (it is reaped then), asked
    // without waiting.
    bool ended();
    // How the last process ended, as waitpid tells it, once it is reaped;
    // nothing while it runs or when it was never started.
    std::optional<int> exit_status() const { return exit_status_; }

    // The raster file's descriptor while running, else -1, and its size.
    int raster_file() const { return raster_file_; }
    uint64_t raster_size() const;

private:
    void unmap();

    int channel_ = -1;
    int raster_file_ = -1;
    std::string marks_folder_;
    mutable std::mutex pid_lock_; // guards pid_ against reaping while halting
    pid_t pid_ = 0;
    std::optional<int> exit_status_;
    std::atomic<bool> halted_ = false; // set by halt from any thread
    void* mapped_ = nullptr;
    uint64_t mapped_start_ = 0;
    size_t mapped_size_ = 0;
    bool turns_held_ = false;
    pid_t caller_ = 0;        // the thread held beside the worker
    cpu_set_t caller_mask_{}; // its processors before
};

} // namespace gs_worker
