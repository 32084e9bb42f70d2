/*
 * Starts a program itself or hands a document to the desktop's opener, as runs_directly decides.
 * Both branches leave the started command in argv, from which the readable command line is built
 * afterwards.
 */
#include "Win/views/ProcessLauncher.h"

#include "Win/views/DesktopOpen.h"
#include "platform/Unicode.h"

#include <unistd.h>

namespace {

bool runs_directly(const std::wstring& file) {
    std::wstring name = file;
    get_path_file_name(name);
    name = platform::fold_case(name);
    // The name decides before the file's rights are asked, so "Setup.exe" counts as a program even
    // without the execute bit.
    if (name.find(L".EXE") != std::wstring::npos || name.find(L".BAT") != std::wstring::npos)
        return true;
    return access(platform::to_utf8(file).c_str(), X_OK) == 0;
}

} // namespace

int32_t launch_process(const std::wstring& file, const std::vector<std::wstring>& arguments,
                       int32_t wait_ms, bool /*show: every window of a started program shows*/,
                       std::wstring* command_line) {
    std::vector<std::wstring> argv;
    int32_t result = 0;
    if (runs_directly(file)) {
        result = start_program(file, arguments, wait_ms, &argv);
    } else {
        // The opener takes the document alone, as the shell's open does.
        argv = desktop_open::open_arguments(file);
        result = run_arguments(argv, L"", wait_ms);
    }
    if (command_line != nullptr) {
        *command_line = quote_path(argv.front());
        // The first part is already written, so a blank stands only between parts.
        for (size_t i = 1; i < argv.size(); ++i)
            *command_line += L" " + quote_path(argv[i]);
    }
    return result;
}
