/*
 * Finds the program folder and builds data paths below it, normalising the relative part before
 * its case is looked up on disk.
 */
#include "foundation/ProgramPaths.h"

#include "foundation/PathNames.h"
#include "platform/CaseLookup.h"
#include "platform/ProgramFolder.h"

bool get_program_dir(std::wstring& folder) {
    folder = platform::program_folder();
    // The root becomes an empty text, so that get_program_folder answers "/" and not "//".
    if (folder == L"/")
        folder.clear();
    return true;
}

std::wstring get_program_folder() {
    std::wstring folder;
    get_program_dir(folder);
    return folder + L'/';
}

bool get_program_relative_path(std::wstring& path, const std::wstring& relative) {
    std::wstring folder;
    get_program_dir(folder);
    path = platform::resolve_case_below(folder.empty() ? std::wstring(L"/") : folder,
                                        normalise_relative_path(relative));
    return true;
}
