#include "core/FileIdentification.h"

#include "core/RIPType.h"
#include "core/RIPTypeRegistry.h"
#include "foundation/FolderSpec.h"
#include "foundation/PathNames.h"
#include "foundation/osl_exception.h"

#include <array>
#include <memory>

namespace {

constexpr uint32_t header_capacity = 4096;
// Windows' "path not found", as opening in a missing folder fails there.
constexpr uint32_t path_not_found = 3;

} // namespace

InterfacePtr<IHvRIPData> identify_file(const std::wstring& path) {
    FolderSpec folder;
    std::wstring name;
    split_file_path_str(path, folder, name);
    // A folder that does not exist leaves the folder empty, which would open
    // the name in the current folder instead.
    std::wstring folder_part = path;
    if (folder.is_empty() && strip_file_name(folder_part))
        throw osl_sys_error(path_not_found, L"FS-20");

    std::array<uint8_t, header_capacity> header;
    uint32_t length;
    {
        std::unique_ptr<FileRef> file = folder.open_file(name, 2, 0, true, true, false);
        length = file->read(header.data(), header_capacity);
    }

    InterfacePtr<IHvRIPData> candidate;
    for (const auto& [type_name, type] : rip_type_registry()) {
        RIPTypeMatch match = type->identify(header.data(), int32_t(length), path);
        switch (match.certainty) {
        case RIPTypeMatch::certain:
            return std::move(match.data);
        case RIPTypeMatch::possible:
            candidate = std::move(match.data);
            break;
        case RIPTypeMatch::refuse:
            return {};
        default:
            break;
        }
    }
    return candidate;
}
