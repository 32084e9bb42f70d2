/*
 * Scans the tweak folder and collects the files whose records match the caller's filters.
 * list_color_tweaks does the work: it gets the folder from color_tweak_folder, which makes it when
 * needed, then reads and decodes each file and fills two output lists. The two type-specific
 * functions call it with a fixed type, the colour kind and no profile filter. Nothing is cached,
 * so each call reads the files again.
 */
#include "ColorTweak.h"

#include "ColorTweakFile_private.h"
#include "ColorTweakList_private.h"

#include "foundation/FolderPaths.h"
#include "foundation/PathNames.h"
#include "platform/KernelPath.h"
#include "platform/Unicode.h"

#include <algorithm>
#include <exception>
#include <filesystem>

std::wstring color_tweak_folder() {
    std::wstring path;
    get_color_tweak_folder(path);
    if (const auto kernel = platform::kernel_path(path)) {
        // A failure to make the folder is dropped on purpose of the error_code overload, which
        // does not throw for it; the path is returned all the same.
        std::error_code ignored;
        std::filesystem::create_directories(*kernel, ignored);
    }
    return path;
}

namespace {

// Where wchar_t is 32 bits wide, a direct comparison would order by code point. In UTF-16 units
// U+1F600 begins with 0xD83D and so sorts before U+FF01, although its code point is higher.
bool by_utf16_units(const std::wstring& a, const std::wstring& b) {
    return platform::to_utf16(a) < platform::to_utf16(b);
}

} // namespace

bool list_color_tweaks(std::wstring profile_filter, std::wstring media_filter,
                       std::vector<std::wstring>& file_names, std::vector<std::wstring>& values,
                       int type_filter, int kind_filter) {
    file_names.clear();
    values.clear();
    try {
        const std::wstring folder = color_tweak_folder();
        std::vector<std::wstring> names;
        list_files(folder, L"*.*", names);
        for (const std::wstring& name : names) {
            std::wstring path = folder;
            append_to_path(path, name);
            const auto bytes = color_tweak_file::read(path);
            color_tweak_file::Record file;
            // Foreign or truncated files in the folder are passed over without ending the scan.
            if (!bytes || !color_tweak_file::decode(*bytes, file))
                continue;
            // A kind_filter of 0 accepts any channel kind.
            if (kind_filter != 0 && kind_filter != file.channel_kind)
                continue;
            if (!profile_filter.empty() && profile_filter != file.profile_name)
                continue;
            // not_tied accepts a file whatever its type and leaves media_filter unused. A
            // type_filter that is none of the three constants matches nothing.
            if (type_filter == ColorTweak::not_tied) {
                file_names.push_back(name);
                values.push_back(kind_filter == ColorTweak::grey_kind ? path : file.profile_name);
            } else if ((type_filter == ColorTweak::tied_to_device_link ||
                        type_filter == ColorTweak::tied_to_paper_profile) &&
                       file.type == uint32_t(type_filter) &&
                       (media_filter.empty() || media_filter == file.media_name)) {
                values.push_back(file.profile_name);
                file_names.push_back(name);
            }
        }
        // One or two names keep the folder's order.
        if (file_names.size() >= 3)
            std::sort(file_names.begin(), file_names.end(), by_utf16_units);
    } catch (const std::exception&) {
        // What was found so far stands; listing never fails.
    }
    return true;
}

bool list_color_tweaks_of_type2(std::vector<std::wstring>& file_names,
                                std::vector<std::wstring>& values, const std::wstring& media_name) {
    return list_color_tweaks(L"", media_name, file_names, values, ColorTweak::tied_to_device_link,
                             ColorTweak::colour_kind);
}

bool list_color_tweaks_of_type3(std::vector<std::wstring>& file_names,
                                std::vector<std::wstring>& values, const std::wstring& media_name) {
    return list_color_tweaks(L"", media_name, file_names, values, ColorTweak::tied_to_paper_profile,
                             ColorTweak::colour_kind);
}
