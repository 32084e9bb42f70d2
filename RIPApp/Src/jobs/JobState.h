#pragma once
// Job states: a job's state is a plain int32 from 0 to 31, stored as that
// number in every list file and archive; the names below are the only way the
// code writes one. The classifiers answer the state itself when it belongs to
// their class and 0 otherwise, so that the answer also serves as a truth
// value. Pure functions; any thread.
//
// States 8 to 21 are the engine's while a pipeline holds the job. They come in
// three phases (spooling, RIP'ing, RIP'ed) and, within a phase, the steps of
// getting to the printer: a printer still wanted at the first page, pages
// going to the chosen printer, the printer reporting that it has started.
//
// Which transitions a job makes itself, and what each does to its files, is
// told in Job_states.cpp.

#include <cstdint>
#include <string>

using JobState = int32_t;

namespace job_state {
constexpr JobState none = 0;             // no printable state
constexpr JobState done = 1;             // finished: removed at check-in
constexpr JobState error = 2;            // flagged; removed when the list loads
constexpr JobState deleted = 3;          // removed at check-in
constexpr JobState new_job = 4;          // every job starts here
constexpr JobState waiting_for_link = 5; // the device-link slot is another job's
constexpr JobState computing_link = 6;   // holds the slot while its link is made
constexpr JobState held = 7;
constexpr JobState spooling = 8;
constexpr JobState spooling_ripping = 9; // RIP'ed while spooled, to pages
constexpr JobState spooling_ripping_wants_printer = 10;
constexpr JobState spooling_ripping_printing = 11;
constexpr JobState spooling_ripping_printer_started = 12;
constexpr JobState ripping = 13;               // RIP'ed to pages, no printer sought
constexpr JobState ripping_wants_printer = 14; // asks for a printer at its first page
constexpr JobState ripping_printing = 15;      // pages go to the printer as they are made
constexpr JobState ripping_printer_started = 16;
constexpr JobState ripped_wants_printer = 17; // RIP ended before a printer was chosen
constexpr JobState printing = 18;             // RIP'ed pages go to the printer
constexpr JobState printer_started = 19;      // ... and the printer reports printing
constexpr JobState sent_to_printer = 20;      // every page handed over; the plug-in is polled
constexpr JobState printer_printing = 21;     // the plug-in still prints it
constexpr JobState waiting_to_rip = 22;
constexpr JobState waiting_to_print = 23;
constexpr JobState printable_again = 24; // finished, can be printed again
constexpr JobState held_for_preview = 25;
constexpr JobState failed = 26;                 // flagged, finished, never printable again
constexpr JobState failed_printable_again = 27; // flagged, finished
constexpr JobState waiting_for_paper = 28;      // no printer of its type holds its paper
constexpr JobState manual_feed_processing =
    29;                             // an engine state; a cancelled manual feed ends it in 31
constexpr JobState processing = 30; // an engine state no pipeline enters yet
constexpr JobState manual_feed_cancelled = 31; // flagged
constexpr JobState count = 32;
} // namespace job_state

// computing_link, spooling..printer_printing (6, 8..21).
JobState is_active_state(JobState state);
// held, printable_again..failed_printable_again (7, 24..27).
JobState is_finished_state(JobState state);
// The spooling phase, spooling..spooling_ripping_printer_started (8..12).
JobState is_rip_phase_state(JobState state);
// spooling_ripping..ripping_printer_started but spooling_ripping_printing
// (9..16 except 11).
JobState is_rip_running_state(JobState state);
// error, deleted, failed, failed_printable_again, manual_feed_cancelled.
JobState is_flagged_state(JobState state);

// Catalogue text 208 + state, read once for the whole run on the first call
// (later catalogue changes do not reach it); empty outside 0..31.
std::wstring job_state_text(JobState state);
