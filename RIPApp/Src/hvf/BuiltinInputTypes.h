#pragma once
// The core's built-in input types, put into the core's start-up: the
// unsupported-format type (which asks the job model's archive reader whether
// a file is a job archive) and the HVF type, made in that order.

struct CoreParts;

void install_builtin_input_types(CoreParts& parts);
