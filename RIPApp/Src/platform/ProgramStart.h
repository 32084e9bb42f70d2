#pragma once
// Starting a program, and the path helpers it uses. A program is started as a
// LaunchedProcess (LaunchedProcess.h), from an argument vector: no shell and
// no splitting ever reads its arguments, so a path or a parameter with
// blanks, quotes or shell characters reaches the program as it was given.
// Opening a document is the window side's (launch_process,
// Win/views/ProcessLauncher.h).
//
// Results, as the callers know them: 0 once started without waiting; with a
// wait, the program's exit code, 1460 when the wait ran out first, 1067 when
// the program ended without an exit code (a signal); 0x80004018 when it
// could not be started.
//
// Any thread.

#include <cstdint>
#include <string>
#include <vector>

inline constexpr int32_t launch_failed = static_cast<int32_t>(0x80004018u);
inline constexpr int32_t launch_timed_out = 1460;
inline constexpr int32_t launch_aborted = 1067;

// Double quotes around a path that holds a blank, unless it is quoted already.
std::wstring quote_path(const std::wstring& path);
// A leading and a trailing double quote removed, each when present.
std::wstring unquote_path(const std::wstring& path);
// The folder part (without its separator, "/" or "\"); false, with the path
// only unquoted, when there is none.
bool get_path_folder(std::wstring& path);
// What follows the last separator; false when there is none.
bool get_path_file_name(std::wstring& path);

// Starts program with arguments, in the program's folder; a bare name is a
// program in the current folder, not one along PATH. wait_ms 0 does not
// wait, below 0 waits without limit. argv, when given, gets the argument
// vector that was started, even when it could not be.
int32_t start_program(const std::wstring& program, const std::vector<std::wstring>& arguments,
                      int32_t wait_ms, std::vector<std::wstring>* argv = nullptr);
// Starts argv (argv[0] the program) in folder, when one is given, and waits
// as start_program does.
int32_t run_arguments(const std::vector<std::wstring>& argv, const std::wstring& folder,
                      int32_t wait_ms);
