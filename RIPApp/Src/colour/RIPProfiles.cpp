#include "colour/RIPProfiles.h"

#include "colour/ProfileDescription.h"
#include "foundation/PathNames.h"
#include "foundation/ProgramPaths.h"
#include "foundation/StringConversion.h"
#include "platform/KernelPath.h"

#include <sys/stat.h>

namespace {

bool is_plain_file(const std::wstring& path) {
    const auto kernel = platform::kernel_path(path);
    struct stat st;
    return kernel && ::stat(kernel->c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

RIPProfiles::RIPProfiles() {
    get_program_relative_path(source_folder_, L"::Color:Profiles:Source");
    get_program_relative_path(destination_folder_, L"::Color:Profiles:Destination");
    get_program_relative_path(device_link_folder_, L"::Color:ICCDeviceLinks");
}

void RIPProfiles::find_profile_path(const std::wstring& name, std::wstring& path) const {
    if (has_backslash(name.c_str())) {
        path = name;
        return;
    }
    path.clear();
    if (name.empty())
        return;
    for (const std::wstring* folder : {&device_link_folder_, &source_folder_, &destination_folder_}) {
        std::wstring candidate = *folder;
        append_to_path(candidate, name);
        if (is_plain_file(candidate)) {
            path = candidate;
            return;
        }
    }
}

std::wstring RIPProfiles::get_description(const std::wstring& name) const {
    std::wstring path;
    find_profile_path(name, path);
    if (path.empty())
        return std::wstring();
    const auto text = read_profile_description_file(path);
    return text ? widen(*text) : std::wstring();
}
