/*
 * Turns tweak names into paths below the program folder and tells whether such a file exists. Both
 * lookups branch on whether the name holds a backslash and otherwise build on the path from
 * get_color_tweak_folder. Nothing here creates the folder.
 */
#include "colour/ColorTweakFolder.h"

#include "foundation/PathNames.h"
#include "foundation/ProgramPaths.h"
#include "platform/KernelPath.h"

#include <sys/stat.h>

void get_color_tweak_folder(std::wstring& path) {
    get_program_relative_path(path, L"::Color:ColorTargetAdjustments");
}

std::wstring color_tweak_path(const std::wstring& name) {
    if (has_backslash(name.c_str()))
        return name;
    std::wstring path;
    get_color_tweak_folder(path);
    append_to_path(path, name);
    return path;
}

bool color_tweak_exists(const std::wstring& name) {
    if (name.empty())
        return false;
    std::wstring folder;
    get_color_tweak_folder(folder);
    std::wstring path;
    if (has_backslash(name.c_str())) {
        // A name with a folder part must not lead out of the tweak folder.
        std::wstring name_folder = name;
        strip_file_name(name_folder);
        // The comparison is exact, so the same folder spelled in another case is refused.
        if (name_folder != folder)
            return false;
        path = name;
    } else {
        path = folder;
        append_to_path(path, name);
    }
    // A path without a kernel form counts as missing, and so does a directory.
    const auto kernel = platform::kernel_path(path);
    struct stat st;
    return kernel && ::stat(kernel->c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
