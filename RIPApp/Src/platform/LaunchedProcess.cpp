/*
 * Starts a child program and follows it to its end through a State shared by the owner and a
 * detached reaper thread. start fills the State and hands a second reference to reap, which blocks
 * until the child ends, then records its status and wakes the waiters. The owner's methods read
 * that State under its lock, and once the owner has dropped it they answer as if nothing had been
 * started.
 */
#include "platform/LaunchedProcess.h"

#include "platform/ChildProcess.h"
#include "platform/FullIo.h"
#include "platform/Unicode.h"

#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <sys/wait.h>
#include <thread>

// pid is set before the reaper starts and does not change afterwards, so it is read without the
// lock; ended and status are guarded by it.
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
    platform::retry_interrupted(
        [&] { return ::waitid(P_PID, static_cast<id_t>(state->pid), &info, WEXITED | WNOWAIT); });
    // Holding the lock across waitpid and the setting of ended means ask_to_close sees either a
    // running child or one whose id is still reserved. The waitpid call does not block for long,
    // as the child has already ended.
    std::lock_guard<std::mutex> guard(state->lock);
    int status = 0;
    platform::retry_interrupted([&] { return ::waitpid(state->pid, &status, 0); });
    // A child that exits with 3 gives 3; one killed by a signal has no exit code and gives -1.
    state->status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    state->ended = true;
    state->ended_signal.notify_all();
}

} // namespace

bool LaunchedProcess::start(const std::vector<std::wstring>& arguments,
                            const std::wstring& working_folder, bool ends_with_server,
                            const std::vector<std::pair<int, int>>& descriptors) {
    state_.reset();
    if (arguments.empty() || arguments.front().empty())
        return false;
    platform::ChildSpec child;
    for (const std::wstring& argument : arguments)
        child.arguments.push_back(platform::to_utf8(argument));
    child.working_folder = platform::to_utf8(working_folder);
    child.ends_with_server = ends_with_server;
    child.descriptors = descriptors;
    const pid_t pid = platform::start_child(child);
    if (pid < 0)
        return false;
    auto state = std::make_shared<State>();
    state->pid = pid;
    // The thread holds its own shared_ptr, so the State outlives this object if the child does.
    std::thread(reap, state).detach();
    state_ = std::move(state);
    return true;
}

pid_t LaunchedProcess::process_id() const {
    return state_ ? state_->pid : 0;
}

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
    // The guard above has to be released by now: wait_for_end locks the same mutex, which is not
    // recursive. If the child had already ended, this returns at once.
    const bool ended = wait_for_end(wait);
    if (ended && exit_status != nullptr)
        *exit_status = this->exit_status();
    // The status must be read before this, since exit_status answers -1 without a State.
    state_.reset();
    return ended;
}

bool LaunchedProcess::wait_for_end(std::chrono::milliseconds wait) const {
    if (!state_)
        return false;
    std::unique_lock<std::mutex> guard(state_->lock);
    // The predicate covers an end that came before the wait began as well as spurious wakeups.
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
