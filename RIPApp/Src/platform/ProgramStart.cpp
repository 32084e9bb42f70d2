/*
 * Starts programs through a short-lived LaunchedProcess and turns its outcome into one result
 * code. start_program builds the argument vector and derives the working folder from the program's
 * path, then leaves the start and the wait to run_arguments. The path helpers work on the text
 * alone and do not look at the disk.
 */
#include "platform/ProgramStart.h"

#include "platform/LaunchedProcess.h"

#include <chrono>

std::wstring quote_path(const std::wstring& path) {
    // The length test keeps a lone quote from counting as both the opening and the closing one.
    const bool quoted = path.size() >= 2 && path.front() == L'"' && path.back() == L'"';
    if (quoted || path.find(L' ') == std::wstring::npos)
        return path;
    return L"\"" + path + L"\"";
}

std::wstring unquote_path(const std::wstring& path) {
    std::wstring result = path;
    if (!result.empty() && result.front() == L'"')
        result.erase(0, 1);
    if (!result.empty() && result.back() == L'"')
        result.pop_back();
    return result;
}

bool get_path_folder(std::wstring& path) {
    // Two passes take off two layers of quotes, where get_path_file_name takes off one.
    // "/opt/x/run" then becomes "/opt/x".
    path = unquote_path(unquote_path(path));
    const size_t cut = path.find_last_of(L"/\\");
    if (cut == std::wstring::npos)
        return false;
    path.erase(cut);
    return true;
}

bool get_path_file_name(std::wstring& path) {
    path = unquote_path(path);
    const size_t cut = path.find_last_of(L"/\\");
    if (cut == std::wstring::npos)
        return false;
    // "/opt/x/run" leaves "run"; a path ending in a separator leaves "" and still answers true.
    path.erase(0, cut + 1);
    return true;
}

int32_t start_program(const std::wstring& program, const std::vector<std::wstring>& arguments,
                      int32_t wait_ms, std::vector<std::wstring>* argv) {
    std::vector<std::wstring> started;
    // A bare name is a program in the current folder, not one along PATH.
    started.push_back(program.find_first_of(L"/\\") == std::wstring::npos ? L"./" + program
                                                                          : program);
    started.insert(started.end(), arguments.begin(), arguments.end());
    std::wstring folder = program;
    // On failure folder still holds the bare program name, which must not be passed on as a
    // working folder.
    if (!get_path_folder(folder))
        folder.clear();
    if (argv != nullptr)
        *argv = started;
    return run_arguments(started, folder, wait_ms);
}

int32_t run_arguments(const std::vector<std::wstring>& argv, const std::wstring& folder,
                      int32_t wait_ms) {
    LaunchedProcess process;
    // What is started here (the server again, a document opened for the
    // operator) outlives the program that starts it.
    if (!process.start(argv, folder, false))
        return launch_failed;
    // Destroying process here does not end the program; its reaper thread goes on waiting for it.
    if (wait_ms == 0)
        return 0;
    const bool ended = wait_ms < 0 ? process.wait_for_end()
                                   : process.wait_for_end(std::chrono::milliseconds(wait_ms));
    if (!ended)
        return launch_timed_out;
    const int status = process.exit_status();
    // A negative status means a signal ended the program. Real exit codes lie between 0 and 255,
    // so they cannot be confused with 1067 or 1460.
    return status < 0 ? launch_aborted : status;
}
