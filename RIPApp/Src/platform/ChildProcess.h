#pragma once
// The one way the server and its plug-ins start another program: the
// interpreter's worker, "gs" for PDF, the previewer, the relauncher, the
// desktop's opener.
//
// The program gets an argument vector, never a shell, so nothing in an
// argument (quotes, "$( )", ";", blanks) changes what runs. It inherits
// standard input, output and error and exactly the descriptors the caller
// names, none other, whatever the server holds open. Every signal starts at
// its default with none blocked. Unless asked otherwise it dies with the
// server (SIGKILL when the server's process ends, however it ends), so no
// worker or "gs" outlives a crashed or killed server.
//
// The kernel ends such a child when the thread that started it ends, not
// the process, so every child is started by one thread of this layer that
// lives until the process ends. There is one such thread in the process:
// plug-ins start their programs through the host (IHvProcessServices), which
// calls start_child here, and carry no starter of their own. Any thread may
// call; the caller reaps the child (waitpid) as before.

#include "platform/ChildSpec.h"

#include <string>
#include <sys/types.h>

namespace platform {

// Starts the child and answers its process id; -1 when it could not be
// started (no such program, a working folder that cannot be entered), with
// errno set.
pid_t start_child(const ChildSpec& spec);

// The program a bare name stands for along PATH, or the name itself when it
// holds a "/"; empty when none is found.
std::string find_program(const std::string& name);

} // namespace platform
