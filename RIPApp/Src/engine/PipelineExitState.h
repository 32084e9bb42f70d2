#pragma once
// The state a pipeline's job leaves with. The stages' reports choose it while
// the pipeline runs; a halt (cancel, hold, the Scheduler's stop) chooses for
// good, so a report that comes after the halt, say a stage's end racing a
// cancel, never overrides what the halt asked for. What a halt leaves the job
// with may depend on the job as it is when it leaves, so the halt only
// records itself and the state it met; the pipeline resolves it then.
// Safe to use from any thread.

#include "jobs/JobState.h"

#include <mutex>

class PipelineExitState {
public:
    // What was chosen: the reports' state, or a halt with the state it met.
    struct Choice {
        bool halted = false;
        bool hold = false;
        JobState state = 0;
    };

    // A report's choice; nothing once a halt has chosen.
    void choose(JobState state);
    // A halt: hold or cancel, with the reports' choice as it is now.
    void halt(bool hold);
    Choice choice() const;

private:
    mutable std::mutex mutex_;
    JobState chosen_ = 0;
    bool halted_ = false;
    bool hold_ = false;
    JobState at_halt_ = 0;
};
