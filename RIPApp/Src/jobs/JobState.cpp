#include "jobs/JobState.h"

#include "foundation/TextCatalogue.h"

#include <array>

namespace {

constexpr JobState state_count = 32;
constexpr uint32_t first_state_text = 208;

bool in(JobState state, JobState first, JobState last) { return state >= first && state <= last; }

JobState when(bool member, JobState state) { return member ? state : 0; }

} // namespace

JobState is_active_state(JobState s) { return when(s == 6 || in(s, 8, 21), s); }
JobState is_finished_state(JobState s) { return when(s == 7 || in(s, 24, 27), s); }
JobState is_rip_phase_state(JobState s) { return when(in(s, 8, 12), s); }
JobState is_rip_running_state(JobState s) { return when(in(s, 9, 16) && s != 11, s); }
JobState is_flagged_state(JobState s) { return when(s == 2 || s == 3 || s == 26 || s == 27 || s == 31, s); }

std::wstring job_state_text(JobState state) {
    // Filled once under the guard of the function-local static.
    static const std::array<std::wstring, state_count> texts = [] {
        std::array<std::wstring, state_count> t;
        for (JobState s = 0; s < state_count; ++s)
            t[size_t(s)] = get_text(first_state_text + uint32_t(s));
        return t;
    }();
    if (!in(state, 0, state_count - 1))
        return std::wstring();
    return texts[size_t(state)];
}
