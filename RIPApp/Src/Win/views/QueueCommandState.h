#pragma once
// Whether the queue view's own commands are enabled and what their items
// read, from the selection, the server switches, the disk and the current
// user role. The same rules serve the main menu and the context menu, which
// differ only in Hold.

#include "Win/forms/JobRow.h"

#include <cstdint>
#include <optional>
#include <string>

struct QueueSelection {
    int selected_count = 0;           // items selected in the list
    const JobRow* row = nullptr;      // the document's selected row
    bool alignment_job = false;       // the row's job prints alignment forms
    bool any_selected_active = false; // some selected row is active
    bool job_list = true;             // the Job List exists
};

struct QueueSwitches {
    int spooling = 1;
    int ripping = 1;
    int printing = 1;
    bool disk_low = false; // the working folders are short of space
};

struct CommandState {
    bool enabled = false;
    std::optional<std::wstring> text;
};

// Nothing for a command the view does not update itself.
std::optional<CommandState> queue_command_state(uint32_t id, const QueueSelection& selection,
                                                const QueueSwitches& switches, int32_t role);
std::optional<CommandState> context_command_state(uint32_t id, const QueueSelection& selection,
                                                  int32_t role);
