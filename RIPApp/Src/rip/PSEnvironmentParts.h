#pragma once
// The interpreter's environment as the core's start-up and shut-down reach
// it: made before the interpreter object, handed to it, ended after its
// Shutdown. The program puts it in before it starts the core.
struct CoreParts;
void install_ps_environment_parts(CoreParts& parts);
