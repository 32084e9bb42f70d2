#pragma once
// Opening a document or a web address with the program the user's desktop
// associates with it, as the links and labels do when clicked: "xdg-open"
// with the target as its one argument, never a command line, so that
// nothing in the target runs. A target that begins with "-" is a file
// relative to the current folder and gets "./" before it, so that it cannot
// be taken for an option.
//
// The outcome comes as a number of the kind the link controls report: above
// 32 success; otherwise one of the failures below, for which
// shell_error_text gives the text.

#include "platform/LaunchedProcess.h"

#include <string>

namespace desktop_open {

inline constexpr int started = 33;
inline constexpr int file_not_found = 2;
inline constexpr int no_association = 31;
inline constexpr int failed = 4;

// The argument vector that opens target.
std::vector<std::wstring> open_arguments(const std::wstring& target);

// Starts the opener; started, or no_association when there is no opener.
int start(const std::wstring& target, LaunchedProcess& opener);

// The failure an opener's exit status means: 2 a file that does not exist,
// 3 no program for it (no_association); others failed with their number.
int failure_of_exit_status(int status);

// The text for a failure (the Windows shell's numbers, which the link
// controls' texts are kept under).
std::wstring shell_error_text(int result);

} // namespace desktop_open
