/*
 * Finds the program folder from an environment variable or, when that is unset or empty, from the
 * link the kernel keeps to the running executable.
 */
#include "platform/ProgramFolder.h"

#include "platform/FolderOps.h"
#include "platform/KernelPath.h"
#include "platform/Unicode.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace platform {

std::wstring executable_path() {
    // The initializer runs once even with several threads calling; a failed read is kept as ""
    // too.
    static const std::wstring path = [] {
        std::error_code ec;
        const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        return ec ? std::wstring() : from_utf8(exe.string());
    }();
    return path;
}

namespace {

std::wstring executable_folder() {
    const std::wstring exe = executable_path();
    return exe.empty() ? exe : parent_folder(exe);
}

} // namespace

std::wstring program_folder() {
    const char* home = std::getenv("VARONYX_HOME");
    if (!home || !*home)
        return executable_folder();
    std::wstring folder = from_utf8(home);
    // A relative value is resolved against the current folder at the time of the call. In the
    // root, "rip" becomes "/rip", not "//rip".
    if (!folder.starts_with(L'/')) {
        const std::wstring current = current_folder();
        folder = current == L"/" ? L"/" + folder : current + L'/' + folder;
    }
    return trim_trailing_slashes(std::move(folder));
}

} // namespace platform
