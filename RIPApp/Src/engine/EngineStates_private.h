#pragma once
// The job states the engine sets by name, as the job list stores them.

#include "jobs/JobState.h"

namespace engine_state {

inline constexpr JobState finished = 1;        // done; the check-in removes the job
inline constexpr JobState flagged = 2;         // an error stopped the job
inline constexpr JobState cancelled = 3;       // given up; the check-in removes the job
inline constexpr JobState fresh = 4;           // new, waiting for the Scheduler's decision
inline constexpr JobState awaiting_link = 5;   // waits for the device-link slot
inline constexpr JobState computing_link = 6;
inline constexpr JobState held = 7;
inline constexpr JobState spooling = 8;
inline constexpr JobState reading = 13;        // RIP'ed after the spooler, keeping its output
inline constexpr JobState ripping = 14;        // RIP'ed after the spooler, then printed
inline constexpr JobState printer_pending = 20;
inline constexpr JobState printer_printing = 21;
inline constexpr JobState ready_for_rip = 22;
inline constexpr JobState ready_to_print = 23;
inline constexpr JobState held_for_preview = 25;
inline constexpr JobState rip_failed = 26;
inline constexpr JobState print_failed = 27;
inline constexpr JobState alignment_flagged = 31;

} // namespace engine_state
