#pragma once
// The printer choice of the print side: which free printer of the Printer
// List takes a job, and on which tray. The Scheduler asks it before it starts
// a print pipeline, a RIP pipeline when its first page asks for a printer.
//
// A printer chosen is checked out of the list for the job (PrinterList's
// check-out, or a share of the copy its settings dialog holds for an
// alignment job on that very printer); its holder gives it back with
// PrinterList::undo_checkout when it does not print after all, or with
// return_checkout when it has printed. Every candidate it passes over is
// given back at once, so a printer is out of the search of other jobs only
// while a job holds it.
//
// Runs on the Scheduler's thread; the list's own lock is taken only around
// each check-out and the copy of its order.

#include <cstdint>
#include <string>

class Job;
class Printer;

// A checked-out copy of the first free, ready printer of the job's type that
// can print it now, or null. media_position is the PPD input-slot index the
// job prints from (-1 the manual feed; the PPD's slot count: none chosen yet,
// and a tray holding the job's media and page size is looked for and written
// here). message_changed is set when the job's message or printer-wait flag
// changed, so that the caller writes the job back.
Printer* select_printer(Job& job, int32_t* media_position, bool* message_changed);

// The PPD input-slot count of the job's printer type: the media position that
// means no tray is chosen yet. -2, which names no tray, without the type.
int32_t no_tray_position(const Job& job);

// The media position a job prints from while it is RIP'ed, before any print
// pipeline chose one: the value kept in the job when something set it, -1 for
// a manual slot, the index of the slot its settings name, else the PPD's
// default tray, so that a job naming no tray (a hot folder's) prints from its
// first page on. No usable default gives no_tray_position.
int32_t media_position_while_ripped(const Job& job);

// The media position the job's settings give: -1 for a manual slot, the PPD
// index of the slot they name, else no_tray_position (none chosen yet, or a
// slot the PPD does not list).
int32_t settings_media_position(const Job& job);

// The tray of a job the interpreter set up: its page device's
// /MediaPosition is the value a tray's PPD code sets ("<</MediaPosition 2>>
// setpagedevice"), so the document asks for the PPD input slot whose code
// sets that value (the first such slot), and the job's settings take it. A
// value below 0 (the page device has none) or one no slot's code sets
// leaves the settings' slot. Either way the job's media position becomes
// the settings' (settings_media_position).
void take_page_device_tray(Job& job, int32_t device_media_position);

// The output name the print stage hands the plug-in: "Manual" for -1, else
// the PPD keyword of the input slot at media_position (empty when there is
// none).
std::wstring print_output_name(const Job& job, int32_t media_position);
