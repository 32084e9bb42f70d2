#pragma once
// The one interpreter serves one user at a time: the PostScript processor
// for a job (JobHold, from StartJob to EndJob) or the CID-font receiver for a
// connection (ReceiverHold). The receiver comes first: from the moment it
// asks, no job may take the interpreter (ripping pauses; a job's processor
// waits in its stage thread), and the receiver waits for the job that is
// running to end. Jobs go on once the receiver lets go.
//
// States, all under the lock's mutex: free; a job running; a receiver
// waiting (with or without a job running); a receiver holding. Any thread;
// one process-wide lock, ps_interpreter_lock().

#include <atomic>
#include <condition_variable>
#include <mutex>

class PSInterpreterLock {
public:
    // Waits while a job runs or a receiver waits or holds; without cancel
    // until it holds, else it gives up, holding nothing, once cancel is set
    // and wake was called (or within a second).
    class JobHold {
    public:
        explicit JobHold(PSInterpreterLock& lock);
        JobHold(PSInterpreterLock& lock, const std::atomic<bool>& cancel);
        ~JobHold();
        JobHold(const JobHold&) = delete;
        JobHold& operator=(const JobHold&) = delete;

        bool held() const { return held_; }

    private:
        PSInterpreterLock& lock_;
        bool held_ = false;
    };

    // Pauses ripping and waits for the running job; gives up, holding
    // nothing, once cancel is set and wake was called (or within a second).
    class ReceiverHold {
    public:
        ReceiverHold(PSInterpreterLock& lock, const std::atomic<bool>& cancel);
        ~ReceiverHold();
        ReceiverHold(const ReceiverHold&) = delete;
        ReceiverHold& operator=(const ReceiverHold&) = delete;

        bool held() const { return held_; }

    private:
        PSInterpreterLock& lock_;
        bool held_ = false;
    };

    // Whether a receiver waits for or holds the interpreter.
    bool is_ripping_paused() const;
    // Whether a job holds the interpreter.
    bool is_job_running() const;
    // How many jobs wait for it.
    int jobs_waiting() const;
    // Waiters look at their cancel flag again.
    void wake();

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool job_running_ = false;
    int jobs_waiting_ = 0;
    int receivers_waiting_ = 0;
    bool receiver_holds_ = false;
};

PSInterpreterLock& ps_interpreter_lock();
