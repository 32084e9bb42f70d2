#pragma once
// Starting another program or opening a document, and the path helpers it
// uses. A program is started as a LaunchedProcess (LaunchedProcess.h), from
// an argument vector: no shell and no splitting ever reads its arguments, so
// a path or a parameter with blanks, quotes or shell characters reaches the
// program as it was given; a document goes to the desktop's opener
// (DesktopOpen.h).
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

// Starts file with arguments, in the file's folder. A file that is not a
// program (not executable, nor named ".exe" or ".bat") is opened with the
// desktop's program for it, the document as its one argument. wait_ms 0 does
// not wait, below 0 waits without limit. command_line, when given, gets
// what was started, quoted for reading (never for running).
int32_t launch_process(const std::wstring& file, const std::vector<std::wstring>& arguments, int32_t wait_ms,
                       bool show, std::wstring* command_line = nullptr);
