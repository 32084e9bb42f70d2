#include "engine/SpoolFileName.h"

#include "foundation/FileNames.h"
#include "foundation/PathNames.h"

#include <fmt/format.h>
#include <fmt/xchar.h>

std::wstring make_spool_file_path(const std::wstring& folder, const std::wstring& stream_name, int32_t job_id) {
    // "/" and "\" both end a component here, whatever the stream's origin.
    std::wstring name = stream_name;
    if (const size_t cut = name.find_last_of(L"/\\"); cut != std::wstring::npos)
        name.erase(0, cut + 1);
    make_legal_file_name(name);
    for (wchar_t& c : name)
        if (c < L' ')
            c = L'_';
    if (name.find_first_not_of(L". ") == std::wstring::npos)
        name = L"Job";
    std::wstring path = folder;
    if (!path.empty() && !is_path_separator(path.back()))
        path += L'/';
    return path + fmt::format(L"{} - {:08d}.ps", name, job_id);
}
