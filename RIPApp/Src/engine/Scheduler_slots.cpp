// The input slot and printer check of jobs ready for RIP (22) or waiting for
// a printer that can take their paper (28).
#include "engine/Scheduler.h"

#include "jobs/Job.h"

void Scheduler::check_printers_for_job(Job&, bool&) {}

JobState Scheduler::check_input_slot(Job& job) { return job.get_state(); }

bool Scheduler::printer_can_take_job(Job&, Printer&, bool) { return false; }
