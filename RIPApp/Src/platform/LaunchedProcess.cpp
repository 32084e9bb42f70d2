#include "platform/LaunchedProcess.h"

#include "platform/Unicode.h"

#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <filesystem>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

struct LaunchedProcess::State {
    std::mutex lock;
    std::condition_variable ended_signal;
    pid_t pid = 0;
    bool ended = false;
    int status = -1;
};

namespace {

// Waits for the program's end without reaping it, so that its id stays
// taken while a close may still signal it; then marks it ended and reaps it
// under the lock.
void reap(std::shared_ptr<LaunchedProcess::State> state) {
    siginfo_t info = {};
    while (::waitid(P_PID, static_cast<id_t>(state->pid), &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
    }
    std::lock_guard<std::mutex> guard(state->lock);
    int status = 0;
    while (::waitpid(state->pid, &status, 0) < 0 && errno == EINTR) {
    }
    state->status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    state->ended = true;
    state->ended_signal.notify_all();
}

// The attributes of a clean start: every signal at its default, none blocked,
// no descriptor past standard error.
class SpawnSetup {
public:
    explicit SpawnSetup(const std::string& working_folder) {
        posix_spawnattr_init(&attributes_);
        sigset_t all;
        sigfillset(&all);
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigdefault(&attributes_, &all);
        posix_spawnattr_setsigmask(&attributes_, &none);
        posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
        posix_spawn_file_actions_init(&actions_);
        posix_spawn_file_actions_addclosefrom_np(&actions_, 3);
        if (!working_folder.empty())
            posix_spawn_file_actions_addchdir_np(&actions_, working_folder.c_str());
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions_);
        posix_spawnattr_destroy(&attributes_);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    const posix_spawnattr_t* attributes() const { return &attributes_; }
    const posix_spawn_file_actions_t* actions() const { return &actions_; }

private:
    posix_spawnattr_t attributes_;
    posix_spawn_file_actions_t actions_;
};

} // namespace

bool LaunchedProcess::start(const std::vector<std::wstring>& arguments, const std::wstring& working_folder) {
    state_.reset();
    if (arguments.empty() || arguments.front().empty())
        return false;
    std::vector<std::string> narrow;
    narrow.reserve(arguments.size());
    for (const std::wstring& argument : arguments)
        narrow.push_back(platform::to_utf8(argument));
    // The child changes folder before it looks for the program.
    std::string& program = narrow.front();
    if (!working_folder.empty() && program.front() != '/' && program.find('/') != std::string::npos)
        program = std::filesystem::absolute(program).string();
    std::vector<char*> argv;
    for (std::string& argument : narrow)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    const SpawnSetup setup(platform::to_utf8(working_folder));
    pid_t pid = 0;
    // A bare program name is looked for along PATH, as a shell would.
    const bool bare_name = program.find('/') == std::string::npos;
    const int failed = bare_name ? ::posix_spawnp(&pid, program.c_str(), setup.actions(), setup.attributes(),
                                                  argv.data(), environ)
                                 : ::posix_spawn(&pid, program.c_str(), setup.actions(), setup.attributes(),
                                                 argv.data(), environ);
    if (failed != 0)
        return false;
    auto state = std::make_shared<State>();
    state->pid = pid;
    std::thread(reap, state).detach();
    state_ = std::move(state);
    return true;
}

pid_t LaunchedProcess::process_id() const { return state_ ? state_->pid : 0; }

bool LaunchedProcess::running() const {
    if (!state_)
        return false;
    std::lock_guard<std::mutex> guard(state_->lock);
    return !state_->ended;
}

bool LaunchedProcess::ask_to_close(std::chrono::milliseconds wait, int* exit_status) {
    if (!state_)
        return false;
    {
        std::lock_guard<std::mutex> guard(state_->lock);
        if (!state_->ended)
            ::kill(state_->pid, SIGTERM);
    }
    const bool ended = wait_for_end(wait);
    if (ended && exit_status != nullptr)
        *exit_status = this->exit_status();
    state_.reset();
    return ended;
}

bool LaunchedProcess::wait_for_end(std::chrono::milliseconds wait) const {
    if (!state_)
        return false;
    std::unique_lock<std::mutex> guard(state_->lock);
    return state_->ended_signal.wait_for(guard, wait, [this] { return state_->ended; });
}

bool LaunchedProcess::wait_for_end() const {
    if (!state_)
        return false;
    std::unique_lock<std::mutex> guard(state_->lock);
    state_->ended_signal.wait(guard, [this] { return state_->ended; });
    return true;
}

int LaunchedProcess::exit_status() const {
    if (!state_)
        return -1;
    std::lock_guard<std::mutex> guard(state_->lock);
    return state_->ended ? state_->status : -1;
}
