// The print side of a job pipeline: closing the RIP chain with the page
// writer and the print stages for the chosen printer.
#include "engine/StdRIPPipeLine.h"

void StdRIPPipeLine::add_hvf_writer(bool) {}

void StdRIPPipeLine::add_job_archive_writer() {}

void StdRIPPipeLine::finish_rip_chain() {}

void StdRIPPipeLine::build_print_chain(int32_t) {}
