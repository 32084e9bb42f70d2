#pragma once
// The Scheduler's stand-in until the job engine is put into the core's
// parts: it takes messages until its stop message comes, as the Scheduler's
// own thread does, and moves no job.

#include "core/SchedulerBase.h"

class StandInScheduler : public SchedulerBase {
protected:
    ~StandInScheduler() = default;
};
