/*
 * Turns text from outside into one legal file name and joins it to a folder. Both name makers
 * share one repair step, and the path builder tests its parts again before joining them.
 */
#include "engine/SpoolFileName.h"

#include "foundation/FileNames.h"
#include "foundation/PathNames.h"
#include "foundation/osl_exception.h"

namespace {

std::wstring repaired(std::wstring name) {
    replace_illegal_name_chars(name);
    make_legal_file_name(name);
    for (wchar_t& c : name)
        if (c < L' ' || c == 0x7F)
            c = L'_';
    // Tested after the replacements: "..." gives an empty string here, and spool_name_from_stream
    // then falls back to the id, 57 becoming "57".
    if (name.find_first_not_of(L". ") == std::wstring::npos)
        return {};
    return name;
}

} // namespace

std::wstring spool_name_from_stream(const std::wstring& stream_name, int32_t job_id) {
    std::wstring folder;
    std::wstring base;
    std::wstring extension;
    split_path(stream_name, folder, base, extension);
    std::wstring name = repaired(base);
    return name.empty() ? std::to_wstring(job_id) : name;
}

std::wstring spool_name_from_title(const std::wstring& title) {
    return repaired(title);
}

std::wstring spool_file_path(const std::wstring& folder, const std::wstring& name,
                             const std::wstring& extension) {
    // The name is tested without its extension, because with an empty extension ".." would lead to
    // the parent folder.
    const bool single_name = !name.empty() && name.find_first_of(L"/\\") == std::wstring::npos &&
                             name != L"." && name != L"..";
    if (!single_name || extension.find_first_of(L"/\\") != std::wstring::npos)
        throw osl_logic_error(L"A spool file name must lie inside its folder.");
    std::wstring path = folder;
    append_to_path(path, name + extension);
    return path;
}
