/*
 * Finds free numbered names for a rename or a new file. Both split the wanted path once, then try
 * the numbers upwards from 00. A rename looks for an existing file first, whereas creation lets
 * the attempt itself decide whether a name is free.
 */
#include "foundation/UniqueNames.h"

#include "foundation/FileUtilities.h"
#include "foundation/PathNames.h"
#include "platform/Unicode.h"

#include <fmt/xchar.h>

namespace {

constexpr size_t max_name_bytes = 255;
constexpr size_t number_length = 3; // the separator and two digits

struct SplitName {
    std::wstring folder, base, extension;

    explicit SplitName(const std::wstring& path) {
        split_path(path, folder, base, extension);
        // Names are limited in bytes of their UTF-8 form; cut whole characters.
        const size_t extension_bytes = platform::to_utf8(extension).size();
        // A 3-byte extension and the 3-byte number leave 249 bytes for the base. The form is
        // measured again after each cut, since one character may take several bytes.
        while (!base.empty() &&
               platform::to_utf8(base).size() + extension_bytes + number_length > max_name_bytes)
            base.pop_back();
    }

    std::wstring numbered(wchar_t separator, int n) const {
        return folder + base + separator + fmt::format(L"{:02d}", n) + extension;
    }
};

} // namespace

bool rename_to_unique(const std::wstring& source, std::wstring& target, RenameCallback callback,
                      void* value) {
    if (!file_exists(target))
        return rename_file(source, target);
    const SplitName name(target);
    for (int n = 0; n < 100; ++n) {
        std::wstring candidate = name.numbered(L' ', n);
        if (file_exists(candidate))
            continue;
        target = std::move(candidate);
        if (callback)
            callback(target, value);
        // Only the first free name is tried; a failed rename does not move on to the next number.
        return rename_file(source, target);
    }
    return false;
}

std::vector<std::wstring> unique_file_candidates(const std::wstring& path) {
    std::vector<std::wstring> names{path};
    const SplitName name(path);
    // Separator and order must match create_unique_file, or the list no longer tells which names
    // it may have used.
    for (int n = 0; n < 100; ++n)
        names.push_back(name.numbered(L'~', n));
    return names;
}

bool create_unique_file(std::wstring& path, bool) {
    if (create_new_file(path))
        return true;
    const SplitName name(path);
    for (int n = 0; n < 100; ++n) {
        std::wstring candidate = name.numbered(L'~', n);
        // Any failure moves on to the next number, and path changes only on success.
        if (create_new_file(candidate)) {
            path = std::move(candidate);
            return true;
        }
    }
    return false;
}
