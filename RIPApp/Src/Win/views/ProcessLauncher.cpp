#include "Win/views/ProcessLauncher.h"

#include "platform/Unicode.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cwctype>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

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

// The desktop's opener of documents.
constexpr const char* document_opener = "xdg-open";

bool runs_directly(const std::wstring& file) {
    std::wstring name = file;
    get_path_file_name(name);
    std::transform(name.begin(), name.end(), name.begin(), ::towlower);
    if (name.find(L".exe") != std::wstring::npos || name.find(L".bat") != std::wstring::npos)
        return true;
    return access(platform::to_utf8(file).c_str(), X_OK) == 0;
}

// Collects the child once it ends, so that no ended child is left behind.
void reap_later(pid_t child) {
    std::thread([child] {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

int32_t wait_for(pid_t child, int32_t wait_ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
    for (;;) {
        int status = 0;
        const pid_t ended = waitpid(child, &status, wait_ms < 0 ? 0 : WNOHANG);
        if (ended == child)
            return WIFEXITED(status) ? WEXITSTATUS(status) : launch_aborted;
        if (ended < 0 && errno != EINTR)
            return launch_aborted;
        if (wait_ms >= 0 && std::chrono::steady_clock::now() >= deadline) {
            reap_later(child);
            return launch_timed_out;
        }
        if (wait_ms >= 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

} // namespace

int32_t launch_process(const std::wstring& file, const std::vector<std::wstring>& arguments, int32_t wait_ms,
                       bool /*show: every window of a started program shows*/, std::wstring* command_line) {
    std::vector<std::string> argv;
    std::string program;
    std::wstring folder;
    if (runs_directly(file)) {
        folder = file;
        program = platform::to_utf8(file);
        argv.push_back(program);
        for (const std::wstring& argument : arguments)
            argv.push_back(platform::to_utf8(argument));
    } else {
        // The opener takes the document alone, as the shell's open does.
        program = document_opener;
        argv = {program, platform::to_utf8(file)};
    }
    if (command_line != nullptr) {
        *command_line = quote_path(platform::from_utf8(argv.front()));
        for (size_t i = 1; i < argv.size(); ++i)
            *command_line += L" " + quote_path(platform::from_utf8(argv[i]));
    }
    const bool has_folder = !folder.empty() && get_path_folder(folder) && !folder.empty();

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (has_folder)
        posix_spawn_file_actions_addchdir_np(&actions, platform::to_utf8(folder).c_str());
    std::vector<char*> pointers;
    for (std::string& argument : argv)
        pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    pid_t child = 0;
    const int failed = program == document_opener
                           ? posix_spawnp(&child, program.c_str(), &actions, nullptr, pointers.data(), environ)
                           : posix_spawn(&child, program.c_str(), &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0)
        return launch_failed;
    if (wait_ms == 0) {
        reap_later(child);
        return 0;
    }
    return wait_for(child, wait_ms);
}
