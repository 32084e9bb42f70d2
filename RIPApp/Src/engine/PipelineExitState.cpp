/*
 * Records report choices and halts under one mutex, so choice() returns values that belong
 * together.
 */
#include "engine/PipelineExitState.h"

void PipelineExitState::choose(JobState state) {
    std::lock_guard lock(mutex_);
    if (!halted_)
        chosen_ = state;
}

void PipelineExitState::halt(bool hold) {
    std::lock_guard lock(mutex_);
    halted_ = true;
    hold_ = hold;
    // A repeated halt replaces hold_ but not this state, as choose() has stopped changing chosen_.
    at_halt_ = chosen_;
}

PipelineExitState::Choice PipelineExitState::choice() const {
    std::lock_guard lock(mutex_);
    return {halted_, hold_, halted_ ? at_halt_ : chosen_};
}
