/*
 * Shares the interpreter between jobs and receivers with one mutex, a few flags and counts, and
 * one condition variable. Each hold's constructor waits for its turn and records the result in
 * held_; its destructor clears the flag it set and wakes the waiters. Callers that pass a cancel
 * flag must check held() before using the interpreter.
 */
#include "rip/PSInterpreterLock.h"

#include <chrono>

namespace {

const std::atomic<bool> never_cancelled{false};

} // namespace

PSInterpreterLock::JobHold::JobHold(PSInterpreterLock& lock) : JobHold(lock, never_cancelled) {}

PSInterpreterLock::JobHold::JobHold(PSInterpreterLock& lock, const std::atomic<bool>& cancel)
    : lock_(lock) {
    std::unique_lock guard(lock_.mutex_);
    ++lock_.jobs_waiting_;
    // Counting waiting receivers here is what puts them first: a job stays out even of an idle
    // interpreter if a receiver has asked for it.
    const auto free = [this] {
        return !lock_.job_running_ && lock_.receivers_waiting_ == 0 && !lock_.receiver_holds_;
    };
    while (!free() && !cancel)
        // A second at most, in case a wake came before this wait.
        lock_.changed_.wait_for(guard, std::chrono::seconds(1));
    --lock_.jobs_waiting_;
    // The loop ends on either condition, so both are tested again; with cancel set, even a free
    // interpreter is not taken.
    held_ = free() && !cancel;
    if (held_)
        lock_.job_running_ = true;
}

PSInterpreterLock::JobHold::~JobHold() {
    if (!held_)
        return;
    {
        std::lock_guard guard(lock_.mutex_);
        lock_.job_running_ = false;
    }
    lock_.changed_.notify_all();
}

PSInterpreterLock::ReceiverHold::ReceiverHold(PSInterpreterLock& lock,
                                              const std::atomic<bool>& cancel)
    : lock_(lock) {
    std::unique_lock guard(lock_.mutex_);
    ++lock_.receivers_waiting_;
    while (lock_.job_running_ || lock_.receiver_holds_) {
        if (cancel)
            break;
        // A second at most, in case a wake came before this wait.
        lock_.changed_.wait_for(guard, std::chrono::seconds(1));
    }
    --lock_.receivers_waiting_;
    held_ = !lock_.job_running_ && !lock_.receiver_holds_ && !cancel;
    if (held_)
        lock_.receiver_holds_ = true;
    guard.unlock();
    // Jobs that waited for this receiver look again when it gave up.
    if (!held_)
        lock_.changed_.notify_all();
}

PSInterpreterLock::ReceiverHold::~ReceiverHold() {
    if (!held_)
        return;
    {
        std::lock_guard guard(lock_.mutex_);
        lock_.receiver_holds_ = false;
    }
    lock_.changed_.notify_all();
}

bool PSInterpreterLock::is_ripping_paused() const {
    std::lock_guard guard(mutex_);
    return receivers_waiting_ > 0 || receiver_holds_;
}

bool PSInterpreterLock::is_job_running() const {
    std::lock_guard guard(mutex_);
    return job_running_;
}

int PSInterpreterLock::jobs_waiting() const {
    std::lock_guard guard(mutex_);
    return jobs_waiting_;
}

// The mutex is taken and dropped first so that a waiter that has just read cancel as false is
// already waiting when the notice comes. Set the flag before calling.
void PSInterpreterLock::wake() {
    { std::lock_guard guard(mutex_); }
    changed_.notify_all();
}

PSInterpreterLock& ps_interpreter_lock() {
    static PSInterpreterLock lock;
    return lock;
}
