/*
 * Sorts job states into classes and gives their display text. Each classifier tests state numbers
 * and hands the result to one helper, which turns it into the state itself or 0; this works as a
 * truth value because state 0 is in no class. The range tests rely on the numeric order in
 * JobState.h, so renumbering a state can change its class.
 */
#include "jobs/JobState.h"

#include "foundation/TextCatalogue.h"

#include <array>

namespace {

constexpr uint32_t first_state_text = 208;

bool in(JobState state, JobState first, JobState last) {
    return state >= first && state <= last;
}

JobState when(bool member, JobState state) {
    return member ? state : 0;
}

} // namespace

using namespace job_state;

JobState is_active_state(JobState s) {
    return when(s == computing_link || in(s, spooling, printer_printing), s);
}
JobState is_finished_state(JobState s) {
    return when(s == held || in(s, printable_again, failed_printable_again), s);
}
JobState is_rip_phase_state(JobState s) {
    return when(in(s, spooling, spooling_ripping_printer_started), s);
}
JobState is_rip_running_state(JobState s) {
    return when(in(s, spooling_ripping, ripping_printer_started) && s != spooling_ripping_printing,
                s);
}
JobState is_flagged_state(JobState s) {
    return when(s == error || s == deleted || s == failed || s == failed_printable_again ||
                    s == manual_feed_cancelled,
                s);
}

std::wstring job_state_text(JobState state) {
    // Filled once under the guard of the function-local static.
    static const std::array<std::wstring, job_state::count> texts = [] {
        std::array<std::wstring, job_state::count> t;
        for (JobState s = 0; s < job_state::count; ++s)
            t[size_t(s)] = get_text(first_state_text + uint32_t(s));
        return t;
    }();
    // Tested before the cast, as a negative state would become a huge index.
    if (!in(state, 0, job_state::count - 1))
        return std::wstring();
    return texts[size_t(state)];
}
