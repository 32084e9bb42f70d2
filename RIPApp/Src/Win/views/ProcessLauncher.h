#pragma once
// Starting another program or opening a document. A program is started
// through the platform's process start (platform/ProgramStart.h, which also
// holds the path helpers and the results); a document goes to the desktop's
// opener (DesktopOpen.h), started the same way.
//
// Any thread.

#include "platform/ProgramStart.h"

#include <cstdint>
#include <string>
#include <vector>

// Starts file with arguments, in the file's folder. A file that is not a
// program (not executable, nor named ".exe" or ".bat") is opened with the
// desktop's program for it, the document as its one argument. wait_ms 0 does
// not wait, below 0 waits without limit. command_line, when given, gets
// what was started, quoted for reading (never for running).
int32_t launch_process(const std::wstring& file, const std::vector<std::wstring>& arguments,
                       int32_t wait_ms, bool show, std::wstring* command_line = nullptr);
