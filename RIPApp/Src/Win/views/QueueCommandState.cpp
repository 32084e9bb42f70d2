/*
 * Works out, from the values passed in and without touching a menu, whether a command is enabled
 * and what its item should read. queue_command_state picks the rule by id, and
 * context_command_state reuses it except for Hold. A text of nullopt means that no wording is
 * given; a result of nullopt means that the id has no rule here.
 */
#include "Win/views/QueueCommandState.h"

#include "Win/views/QueueCommandIds.h"
#include "Win/views/QueueStrings.h"
#include "core/CRoles.h"

namespace {

bool one_job(const QueueSelection& s) {
    return s.selected_count == 1 && s.row != nullptr;
}

CommandState print_next_state(const QueueSelection& s, int32_t role) {
    return {one_job(s) && !s.row->active && s.row->state != job_state::waiting_to_print &&
                has_permission(12, role),
            std::nullopt};
}

CommandState delete_state(const QueueSelection& s, int32_t role) {
    return {s.row != nullptr && s.selected_count > 0 && has_permission(13, role), std::nullopt};
}

// An active job's parameters can still be opened, but the item then reads View. The right decides
// only enabled, not the wording.
CommandState edit_state(const QueueSelection& s, int32_t role) {
    if (!one_job(s) || s.alignment_job)
        return {false, std::nullopt};
    return {has_permission(15, role),
            s.row->active ? queue_text::view_parameters : queue_text::edit_parameters};
}

// Low disk space blocks only switching on: with disk_low and on 0 the item is disabled and reads
// Resume, while with on 1 a role with the right can still stop the work.
CommandState switch_state(int on, int32_t right, int32_t role, bool disk_low,
                          const wchar_t* stop_text, const wchar_t* resume_text) {
    return {has_permission(right, role) && (on != 0 || !disk_low),
            on != 0 ? stop_text : resume_text};
}

} // namespace

std::optional<CommandState> queue_command_state(uint32_t id, const QueueSelection& s,
                                                const QueueSwitches& sw, int32_t role) {
    switch (id) {
    case queue_cmd::print_next:
        return print_next_state(s, role);
    case queue_cmd::delete_jobs:
        return delete_state(s, role);
    case queue_cmd::hold:
        if (s.selected_count < 2) {
            if (s.row == nullptr || s.selected_count == 0)
                return CommandState{false, queue_text::hold};
            return CommandState{has_permission(14, role),
                                s.row->finished ? queue_text::release : queue_text::hold};
        }
        if (!s.job_list)
            return CommandState{false, queue_text::hold};
        // Several jobs share one wording: one active job among three gives Hold, none active gives
        // Release.
        return CommandState{has_permission(14, role),
                            s.any_selected_active ? queue_text::hold : queue_text::release};
    case queue_cmd::edit_parameters:
        return edit_state(s, role);
    case queue_cmd::spooling:
        return switch_state(sw.spooling, 16, role, sw.disk_low, queue_text::stop_spooling,
                            queue_text::resume_spooling);
    case queue_cmd::ripping:
        return switch_state(sw.ripping, 17, role, sw.disk_low, queue_text::stop_ripping,
                            queue_text::resume_ripping);
    case queue_cmd::printing:
        return switch_state(sw.printing, 18, role, sw.disk_low, queue_text::stop_printing,
                            queue_text::resume_printing);
    case queue_cmd::rip_status:
        return CommandState{true, std::nullopt};
    default:
        return std::nullopt;
    }
}

std::optional<CommandState> context_command_state(uint32_t id, const QueueSelection& s,
                                                  int32_t role) {
    // The default switches make no difference to the context menu's items, as queue_context_menu
    // holds none of the three switch commands.
    if (id != queue_cmd::hold)
        return queue_command_state(id, s, QueueSwitches{}, role);
    // Unlike the main menu's rule, this one goes by the single row even when several jobs are
    // selected, and gives no wording when the right is missing.
    if (s.row == nullptr || s.selected_count == 0)
        return CommandState{false, queue_text::hold};
    if (!has_permission(14, role))
        return CommandState{false, std::nullopt};
    return CommandState{true, s.row->finished ? queue_text::release : queue_text::hold};
}
