#include "colour/RIPProfiles.h"

#include "colour/ProfileDescription.h"
#include "colour/icc/iccEioBuffer.h"
#include "colour/icc/iccHeader.h"
#include "colour/icc/iccSignature.h"
#include "foundation/PathNames.h"
#include "foundation/ProgramPaths.h"
#include "foundation/StringConversion.h"
#include "platform/KernelPath.h"

#include <sys/stat.h>

#include <array>
#include <fstream>

namespace {

bool is_plain_file(const std::wstring& path) {
    const auto kernel = platform::kernel_path(path);
    struct stat st;
    return kernel && ::stat(kernel->c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

constexpr uint32_t engine_cmm = icc_signature("QZRT");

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

bool RIPProfiles::has_engine_cmm(const std::wstring& name) const {
    std::wstring path;
    find_profile_path(name, path);
    const auto kernel = path.empty() ? std::nullopt : platform::kernel_path(path);
    if (!kernel)
        return false;
    std::array<uint8_t, iccHeader::encoded_size()> bytes;
    std::ifstream file(*kernel, std::ios::binary);
    if (!file.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size())))
        return false;
    iccEioBuffer buffer{std::span<const uint8_t>(bytes)};
    iccHeader header(std::time_t(-1));
    return header.read(&buffer) && header.cmm_type == engine_cmm;
}
