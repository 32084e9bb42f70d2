#pragma once
// The core's process-wide objects. core_start_up creates them and
// core_shut_down destroys them; every accessor answers null before start-up
// and after shut-down. The pointers are written only on the user-interface
// thread while no other thread of the core runs, and read from any thread.
//
// The input list and the system log are reached by threads that may outlive
// shut-down (a stream's stage telling its input method that the job stopped,
// a pipeline asking for an input slot): they are never handed out, only
// called through (use_input_list, CoreLog.h), and shut-down takes each away
// only once no call on it runs.

#include "core/CoreLog.h"
#include "core/CoreParts.h"

#include <cstdint>
#include <functional>
#include <string>

class IHvPostScriptRIP;
class RIPType;

// The system log: get_system_log (CoreLog.h).
ICoreJobLog* get_job_log();
ICoreList* get_job_list();
// Runs use on the input list and answers true; false, without a call, when
// there is none. Any thread.
bool use_input_list(const std::function<void(ICoreInputList&)>& use);
// When the printer list is missing, the system log exists and report is set,
// writes the missing-list report for "Printer List" first.
ICorePrinterList* get_printer_list(bool report);
// The input type named "PostScript", or null.
RIPType* get_postscript_type();
// The intermediate-file input type.
RIPType* get_hvf_type();
// The interpreter plug-in's object made at start-up, or null; a caller that
// keeps it takes a reference of its own.
IHvPostScriptRIP* get_postscript_rip();

// The capacity of the queues between pipeline stages: 50 until start-up sets
// it from QueueItems.
int32_t get_pipeline_queue_capacity();
// Whether spooled jobs go on to the RIP: true until start-up sets it from
// RippingFlag; shut-down stores it back.
bool get_ripping_switch();
void set_ripping_switch(bool on);
