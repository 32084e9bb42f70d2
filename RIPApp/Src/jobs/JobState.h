#pragma once
// Job states: a job's state is a plain int32 from 0 to 31. The classifiers
// answer the state itself when it belongs to their class and 0 otherwise, so
// that the answer also serves as a truth value. Pure functions; any thread.
//
//   0       no printable state          7       held
//   1       finished, to be removed     8..12   active, first processing phase
//   2       flagged (error)             13..21  active (17..21 printable again)
//   3       deleted                     22      waiting for processing
//   4       new                         23      to be printed
//   5       waiting for the device link 24      finished, printable again
//   6       computing its device link   25      held after rendering for preview
//   26, 27  flagged and finished        28..31  engine states (31 flagged)
//
// Which transitions a job makes itself, and what each does to its files, is
// told in Job_states.cpp.

#include <cstdint>
#include <string>

using JobState = int32_t;

// 6, 8..21.
JobState is_active_state(JobState state);
// 7, 24..27.
JobState is_finished_state(JobState state);
// 8..12.
JobState is_rip_phase_state(JobState state);
// 9..16 except 11.
JobState is_rip_running_state(JobState state);
// 2, 3, 26, 27, 31.
JobState is_flagged_state(JobState state);

// Catalogue text 208 + state, read once for the whole run on the first call
// (later catalogue changes do not reach it); empty outside 0..31.
std::wstring job_state_text(JobState state);
