/*
 * Builds the CID font path relative to the program and lists its contents, turning a listing
 * failure into a log line and an empty result.
 */
#include "Win/dialogs/CidFontFolder.h"

#include "core/CoreLog.h"
#include "foundation/FolderSpec.h"
#include "foundation/ProgramPaths.h"
#include "foundation/osl_exception.h"

std::wstring cid_font_folder() {
    std::wstring path;
    get_program_relative_path(path, L"psfs/resource/CIDFont");
    return path;
}

std::vector<std::wstring> installed_cid_fonts() {
    std::vector<std::wstring> names;
    FolderSpec folder;
    if (!folder.set_string(cid_font_folder()))
        return names;
    try {
        folder.list(names, 0, nullptr, list_skip_hidden);
    } catch (const osl_exception& failure) {
        log_error_line(L"The CID font folder " + folder.get_path() + L" could not be read: " +
                       failure.what());
        // Names may have been added before the exception; a partial list must not pass for a full
        // one.
        names.clear();
    }
    return names;
}
