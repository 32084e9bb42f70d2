#include "platform/ChildProcess.h"

#include "platform/FullIo.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace platform {

namespace {

// Everything the child needs, made before the fork: between fork and exec
// the child of a threaded process may only make system calls.
struct Prepared {
    std::string program;
    std::vector<std::string> arguments;
    std::vector<char*> argv;
    std::string folder;
    std::vector<std::pair<int, int>> descriptors;
    bool ends_with_server = true;
};

[[noreturn]] void fail_in_child(int report) {
    const int error = errno;
    [[maybe_unused]] const ssize_t n = ::write(report, &error, sizeof error);
    ::_exit(127);
}

// In the child: system calls only.
[[noreturn]] void become_child(const Prepared& p, pid_t parent, int report) {
    if (p.ends_with_server) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The server may have ended before the line above.
        if (::getppid() != parent)
            ::_exit(127);
    }
    // Move the given descriptors and the report pipe out of the way of the
    // new numbers first, so that no new number clobbers an old one.
    int highest = std::max(report, 2);
    for (const auto& [child, server] : p.descriptors)
        highest = std::max({highest, child, server});
    report = ::fcntl(report, F_DUPFD_CLOEXEC, highest + 1);
    if (report < 0)
        ::_exit(127);
    const size_t count = p.descriptors.size();
    int moved[64];
    if (count > 64) {
        errno = EMFILE;
        fail_in_child(report);
    }
    for (size_t i = 0; i < count; ++i) {
        moved[i] = ::fcntl(p.descriptors[i].second, F_DUPFD_CLOEXEC, highest + 1);
        if (moved[i] < 0)
            fail_in_child(report);
    }
    for (size_t i = 0; i < count; ++i) {
        if (::dup2(moved[i], p.descriptors[i].first) < 0)
            fail_in_child(report);
    }
    // Everything above standard error that is not given goes; the report
    // pipe and the moved copies close on exec.
    for (int fd = 3; fd <= highest; ++fd) {
        bool given = false;
        for (size_t i = 0; i < count && !given; ++i)
            given = p.descriptors[i].first == fd;
        if (!given)
            ::close(fd);
    }
    ::close_range(unsigned(highest) + 1, ~0u, CLOSE_RANGE_CLOEXEC);
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal)
        ::sigaction(signal, &default_action, nullptr);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    if (!p.folder.empty() && ::chdir(p.folder.c_str()) != 0)
        fail_in_child(report);
    ::execve(p.program.c_str(), p.argv.data(), environ);
    fail_in_child(report);
}

pid_t fork_child(const Prepared& p) {
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return -1;
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(report[0]);
        become_child(p, parent, report[1]);
    }
    ::close(report[1]);
    if (pid < 0) {
        const int error = errno;
        ::close(report[0]);
        errno = error;
        return -1;
    }
    // The report pipe closes unread when the exec succeeds.
    int error = 0;
    const ssize_t n = retry_interrupted([&] { return ::read(report[0], &error, sizeof error); });
    ::close(report[0]);
    if (n == ssize_t(sizeof error)) {
        retry_interrupted([&] { return ::waitpid(pid, nullptr, 0); });
        errno = error;
        return -1;
    }
    return pid;
}

// The thread every child is started from, for the process's whole run: a
// child told to end with the server is told so by the death of the thread
// that started it. The server has joined its own threads before main
// returns, so the starter is the last of them: it ends, and is joined, as the
// process's statics go.
class Starter {
public:
    static Starter& instance() {
        static Starter starter;
        return starter;
    }

    pid_t start(const Prepared& p) {
        Request request{&p};
        std::unique_lock lock(mutex_);
        queue_.push_back(&request);
        wake_.notify_all();
        done_.wait(lock, [&] { return request.finished; });
        errno = request.error;
        return request.pid;
    }

private:
    struct Request {
        const Prepared* prepared;
        bool finished = false;
        pid_t pid = -1;
        int error = 0;
    };

    Starter() : thread_([this] { serve(); }) {}
    ~Starter() {
        {
            std::lock_guard lock(mutex_);
            ending_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }

    void serve() {
        // Signals are for the server's other threads.
        sigset_t all;
        sigfillset(&all);
        ::pthread_sigmask(SIG_BLOCK, &all, nullptr);
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return ending_ || !queue_.empty(); });
            if (queue_.empty())
                return;
            Request* request = queue_.front();
            queue_.pop_front();
            lock.unlock();
            const pid_t pid = fork_child(*request->prepared);
            const int error = errno;
            lock.lock();
            request->pid = pid;
            request->error = pid < 0 ? error : 0;
            request->finished = true;
            done_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::deque<Request*> queue_;
    bool ending_ = false;
    // Last, so that it starts once the rest is made.
    std::thread thread_;
};

} // namespace

std::string find_program(const std::string& name) {
    if (name.empty() || name.find('/') != std::string::npos)
        return name;
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    for (size_t start = 0; start <= folders.size();) {
        const size_t end = std::min(folders.find(':', start), folders.size());
        const std::string folder = end > start ? folders.substr(start, end - start) : ".";
        const std::string candidate = folder + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return {};
}

pid_t start_child(const ChildSpec& spec) {
    if (spec.arguments.empty() || spec.arguments.front().empty()) {
        errno = EINVAL;
        return -1;
    }
    Prepared p;
    p.program = find_program(spec.arguments.front());
    if (p.program.empty()) {
        errno = ENOENT;
        return -1;
    }
    // The child changes folder before it runs the program.
    if (!spec.working_folder.empty() && p.program.front() != '/') {
        char* here = ::getcwd(nullptr, 0);
        if (here != nullptr) {
            p.program = std::string(here) + "/" + p.program;
            std::free(here);
        }
    }
    p.arguments = spec.arguments;
    for (std::string& argument : p.arguments)
        p.argv.push_back(argument.data());
    p.argv.push_back(nullptr);
    p.folder = spec.working_folder;
    p.descriptors = spec.descriptors;
    p.ends_with_server = spec.ends_with_server;
    return Starter::instance().start(p);
}

} // namespace platform
