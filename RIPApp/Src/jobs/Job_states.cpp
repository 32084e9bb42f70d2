// The transitions a job makes itself; the engine makes all others.
//
//   creation      -> 4
//   hold          5, 22, 28 -> 7; 23 -> 25 (held for preview) or 24; an active
//                 job asks the Scheduler to hold it and stays as it is
//   release       7 -> 22 (no device link needed), 6 (the device-link slot
//                 taken here) or 5 (the slot held by another job); 24 -> 23;
//                 25 -> 1 (RIP only) or 23; 26 -> 22; 27 -> 23
//   reload        8..12 -> 2; 13..16 -> 22; 17..21 -> 23 or 22 (Job_archive.cpp)
//   reprint copy  -> 23 (Job_create.cpp)
//
// Every change of state goes through set_state, which deletes what the new
// state asks for: the produced files for 3, 7 and 26 (and 1 without a keep
// flag), the owned files for 1, 3, 7 and 26, the spooled input for 1, 2 and 3
// when the settings ask for it; and it clears the counters of 7 and 26 and the
// print times of 24, 25 and 27. A file that cannot be deleted is logged and
// passed over. States 1 and 3 end a job: the job list removes it at check-in.
//
// The device-link slot is process-wide (colour/DeviceLinkSlot.h); release
// takes it in the job's name, and set_state frees it when the job leaves
// state 6, so a job cancelled or deleted there before its device link was
// computed never keeps later jobs waiting in state 5.
#include "jobs/Job.h"

#include "colour/DeviceLinkSlot.h"
#include "core/CoreLog.h"
#include "core/SchedulerLink.h"
#include "foundation/SchedulerMessages.h"
#include "foundation/TextCatalogue.h"
#include "platform/FileOps.h"

namespace {

bool in(JobState state, JobState first, JobState last) { return state >= first && state <= last; }

// Deletes a file; a failure becomes an error line of text (the code, the path).
void delete_logged(const std::wstring& path, uint32_t text) {
    if (const uint32_t code = platform::remove_file(path))
        log_error_line(format_text2(text, std::to_wstring(code), path));
}

} // namespace

bool Job::can_print_again() const {
    if (!in(state, 17, 27) || state == 22 || state == 26)
        return false;
    return all_files_exist();
}

JobState Job::printable_state() const {
    if (in(state, 18, 27) && state != 22 && state != 26)
        return state;
    return has_fixed_settings() ? state : 0;
}

JobState Job::done_state() const { return can_print_again() ? 24 : 7; }

JobState Job::hold() {
    if (is_active_state(state)) {
        if (!post_to_scheduler(new HoldJobMessage(id)))
            log_missing_list(L"Scheduler");
        return state;
    }
    if (state == 5 || state == 22 || state == 28)
        return set_state(7);
    if (state == 23)
        return set_state(settings.hold_for_preview ? 25 : 24);
    return state;
}

JobState Job::release() {
    switch (state) {
    case 7:
        message.clear();
        message_flag = false;
        if (!needs_device_link())
            return set_state(22);
        return set_state(take_device_link_slot(id) ? 6 : 5);
    case 24:
        return set_state(23);
    case 25:
        return set_state(settings.rip_only ? 1 : 23);
    case 26:
        message.clear();
        message_flag = false;
        return set_state(22);
    case 27:
        message.clear();
        message_flag = false;
        return set_state(23);
    default:
        return state;
    }
}

JobState Job::set_state(JobState new_state) {
    if (state == 6 && new_state != 6)
        release_device_link_slot(id);
    state = new_state;
    delete_files_for(new_state);
    if (new_state == 7 || new_state == 26) {
        page_count = 0;
        pages_ripped = 0;
        rip_started = rip_ended = 0;
        print_started = print_ended = 0;
    } else if (new_state == 24 || new_state == 25 || new_state == 27) {
        print_started = print_ended = 0;
    }
    return state;
}

void Job::delete_files_for(JobState s) {
    const bool keep_flag = settings.rip_only || settings.varl_proof || settings.hold_for_preview || settings.keep_ripped;
    if (s == 3 || s == 7 || s == 26 || (s == 1 && !keep_flag)) {
        // Only files the job made from its own copy of the input are its to delete.
        if (source_kind == source_generated || source_kind == source_spooled)
            for (const JobFileEntry& entry : files)
                if (!entry.name.empty())
                    delete_logged(entry.name, 252);
        files.clear();
    }
    if (s == 1 || s == 3 || s == 7 || s == 26) {
        for (const std::wstring& path : owned_files)
            delete_logged(path, 252);
        owned_files.clear();
    }
    if ((s == 1 || s == 2 || s == 3) && settings.delete_input && source_kind == source_spooled && !spool_path.empty())
        delete_logged(spool_path, 253);
}
