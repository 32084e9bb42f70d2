#pragma once
// The parts of the server built on the job model that the core's start-up and
// shut-down use in place of their stand-ins: the input-method types, the
// input list, the job list and the job log (which becomes the job model's
// job log while it lives).
//
// The program puts them in before it starts the core.

struct CoreParts;

void install_job_input_parts(CoreParts& parts);
