// The transitions a job makes itself; the engine makes all others.
//
//   creation      -> new_job
//   hold          waiting_for_link, waiting_to_rip, waiting_for_paper -> held;
//                 waiting_to_print -> held_for_preview (when the settings
//                 hold for preview) or printable_again; an active job asks
//                 the Scheduler to hold it and stays as it is
//   release       held -> waiting_to_rip (no device link needed),
//                 computing_link (the device-link slot taken here) or
//                 waiting_for_link (the slot held by another job);
//                 printable_again -> waiting_to_print; held_for_preview ->
//                 done (RIP only) or waiting_to_print; failed ->
//                 waiting_to_rip; failed_printable_again -> waiting_to_print
//   reload        the spooling phase -> error; ripping..ripping_printer_started
//                 -> waiting_to_rip; ripped_wants_printer..printer_printing ->
//                 waiting_to_print when its pages are all there, else
//                 waiting_to_rip
//   reprint copy  -> waiting_to_print (Job_create.cpp)
//
// Who writes the state: set_state, and nothing else, for every change of a
// job that is in the server's hands (hold, release, the job list, the engine,
// the user interface, archive import). It does everything the new state
// implies: it deletes the produced files for deleted, held and failed (and
// done without a keep flag), the owned files for done, deleted, held and
// failed, the spooled input for done, error and deleted when the settings
// ask for it; and it clears the counters of held and failed and the print
// times of printable_again, held_for_preview and failed_printable_again. A
// file that cannot be deleted is logged and passed over. States done and
// deleted end a job: the job list removes it at check-in.
//
// The one exception is reading a stored record (restore_state, called only by
// the record reader): it sets the state the record comes back in and deletes
// nothing. A record read is a copy of a job that already exists elsewhere
// (the list file, an archive, the job log), its files belong to that job, and
// what the state's entry would delete was deleted when the job entered it; a
// job the reload moves into error is removed by the job list, which deletes
// what removal asks for.
//
// The device-link slot is process-wide (colour/DeviceLinkSlot.h); release
// takes it in the job's name, and set_state frees it when the job leaves
// computing_link, so a job cancelled or deleted there before its device link
// was computed never keeps later jobs waiting in waiting_for_link.
#include "jobs/Job.h"

#include "colour/DeviceLinkSlot.h"
#include "core/CoreLog.h"
#include "core/SchedulerLink.h"
#include "foundation/SchedulerMessages.h"
#include "foundation/TextCatalogue.h"
#include "platform/FileOps.h"
#include "platform/Win32Error.h"

namespace {

bool in(JobState state, JobState first, JobState last) {
    return state >= first && state <= last;
}

// Deletes a file; a failure becomes an error line of text (the code, the
// path). A file already gone is what was asked for: a job's copies may each
// end it.
void delete_logged(const std::wstring& path, uint32_t text) {
    const uint32_t code = platform::remove_file(path);
    if (code != 0 && code != platform::ERROR_FILE_NOT_FOUND &&
        code != platform::ERROR_PATH_NOT_FOUND)
        log_error_line(format_text2(text, std::to_wstring(code), path));
}

} // namespace

using namespace job_state;

bool Job::can_print_again() const {
    if (!in(state, ripped_wants_printer, failed_printable_again) || state == waiting_to_rip ||
        state == failed)
        return false;
    return all_files_exist();
}

JobState Job::printable_state() const {
    if (in(state, printing, failed_printable_again) && state != waiting_to_rip && state != failed)
        return state;
    return has_fixed_settings() ? state : none;
}

JobState Job::done_state() const {
    return can_print_again() ? printable_again : held;
}

JobState Job::hold() {
    if (is_active_state(state)) {
        if (!post_to_scheduler(new HoldJobMessage(id)))
            log_missing_list(L"Scheduler");
        return state;
    }
    if (state == waiting_for_link || state == waiting_to_rip || state == waiting_for_paper)
        return set_state(held);
    if (state == waiting_to_print)
        return set_state(settings.hold_for_preview ? held_for_preview : printable_again);
    return state;
}

JobState Job::release() {
    switch (state) {
    case held:
        message.clear();
        message_flag = false;
        if (!needs_device_link())
            return set_state(waiting_to_rip);
        return set_state(take_device_link_slot(id) ? computing_link : waiting_for_link);
    case printable_again:
        return set_state(waiting_to_print);
    case held_for_preview:
        return set_state(settings.rip_only ? done : waiting_to_print);
    case failed:
        message.clear();
        message_flag = false;
        return set_state(waiting_to_rip);
    case failed_printable_again:
        message.clear();
        message_flag = false;
        return set_state(waiting_to_print);
    default:
        return state;
    }
}

JobState Job::set_state(JobState new_state) {
    if (state == computing_link && new_state != computing_link)
        release_device_link_slot(id);
    state = new_state;
    delete_files_for(new_state);
    if (new_state == held || new_state == failed) {
        page_count = 0;
        pages_ripped = 0;
        rip_started = rip_ended = 0;
        print_started = print_ended = 0;
    } else if (new_state == printable_again || new_state == held_for_preview ||
               new_state == failed_printable_again) {
        print_started = print_ended = 0;
    }
    return state;
}

void Job::restore_state(JobState stored) {
    // Jobs caught in processing come back where the engine can take them up;
    // a RIP'ed one is printable again (asked in its stored state) when its
    // pages are all there.
    state = stored;
    if (is_rip_phase_state(stored))
        state = error;
    else if (in(stored, ripping, ripping_printer_started))
        state = waiting_to_rip;
    else if (in(stored, ripped_wants_printer, printer_printing))
        state = can_print_again() ? waiting_to_print : waiting_to_rip;
}

void Job::delete_files_for(JobState s) {
    const bool keep_flag = settings.rip_only || settings.varl_proof || settings.hold_for_preview ||
                           settings.keep_ripped;
    if (s == deleted || s == held || s == failed || (s == done && !keep_flag)) {
        // The pages are the job's own unless it was re-created from another
        // job's record (the job log's, an archive's), whose pages they are.
        if (source_kind != source_recreated)
            for (const JobFileEntry& entry : files)
                if (!entry.name.empty())
                    delete_logged(entry.name, 252);
        files.clear();
    }
    if (s == done || s == deleted || s == held || s == failed) {
        for (const std::wstring& path : owned_files)
            delete_logged(path, 252);
        owned_files.clear();
    }
    // The input is the server's to delete only when it made the file: a copy
    // an input method spooled, or a form of its own; a file chosen in Print
    // File is the user's.
    const bool own_input = source_kind == source_spooled || source_kind == source_generated;
    if ((s == done || s == error || s == deleted) && settings.delete_input && own_input &&
        !spool_path.empty())
        delete_logged(spool_path, 253);
}
