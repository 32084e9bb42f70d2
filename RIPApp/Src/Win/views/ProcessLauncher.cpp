#include "Win/views/ProcessLauncher.h"

#include "Win/views/DesktopOpen.h"
#include "Win/views/LaunchedProcess.h"
#include "platform/Unicode.h"

#include <algorithm>
#include <chrono>
#include <cwctype>

#include <unistd.h>

std::wstring quote_path(const std::wstring& path) {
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
    path.erase(0, cut + 1);
    return true;
}

namespace {

bool runs_directly(const std::wstring& file) {
    std::wstring name = file;
    get_path_file_name(name);
    std::transform(name.begin(), name.end(), name.begin(), ::towlower);
    if (name.find(L".exe") != std::wstring::npos || name.find(L".bat") != std::wstring::npos)
        return true;
    return access(platform::to_utf8(file).c_str(), X_OK) == 0;
}

} // namespace

int32_t launch_process(const std::wstring& file, const std::vector<std::wstring>& arguments, int32_t wait_ms,
                       bool /*show: every window of a started program shows*/, std::wstring* command_line) {
    std::vector<std::wstring> argv;
    std::wstring folder;
    if (runs_directly(file)) {
        // A bare name is a program in the current folder, not one along PATH.
        argv.push_back(file.find_first_of(L"/\\") == std::wstring::npos ? L"./" + file : file);
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        folder = file;
        if (!get_path_folder(folder))
            folder.clear();
    } else {
        // The opener takes the document alone, as the shell's open does.
        argv = desktop_open::open_arguments(file);
    }
    if (command_line != nullptr) {
        *command_line = quote_path(argv.front());
        for (size_t i = 1; i < argv.size(); ++i)
            *command_line += L" " + quote_path(argv[i]);
    }
    LaunchedProcess process;
    // The relauncher and documents opened for the operator outlive the server.
    if (!process.start(argv, folder, false))
        return launch_failed;
    if (wait_ms == 0)
        return 0;
    const bool ended =
        wait_ms < 0 ? process.wait_for_end() : process.wait_for_end(std::chrono::milliseconds(wait_ms));
    if (!ended)
        return launch_timed_out;
    const int status = process.exit_status();
    return status < 0 ? launch_aborted : status;
}
