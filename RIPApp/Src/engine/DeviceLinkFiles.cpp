#include "engine/DeviceLinkFiles.h"

#include "foundation/FileUtilities.h"
#include "foundation/PathNames.h"
#include "foundation/ProgramPaths.h"

namespace {

// Made on every call, as cheap as the lookup it serves, so that it follows
// the program folder.
std::wstring conversions_folder() {
    std::wstring path;
    get_program_relative_path(path, L"::Color:Conversions");
    return path;
}

// The name as append_relative_path will write it, the server's ":"
// separators made ours, must stay one name.
bool stays_in_folder(const std::wstring& name) {
    return !has_backslash(normalise_relative_path(name).c_str());
}

} // namespace

bool find_device_link_file(const std::wstring& second_part, const std::wstring& first_part,
                           std::wstring& path) {
    const std::wstring name = first_part + L"_" + second_part;
    if (!stays_in_folder(name))
        return false;
    std::wstring candidate = conversions_folder();
    append_relative_path(candidate, name);
    if (!file_exists(candidate))
        return false;
    path = candidate;
    return true;
}
