/*
 * Reads a folder entry by entry and looks up each one's status by its full path. Failing to open
 * and failing midway are reported apart, so entries read before a midway error are still returned.
 */
#include "platform/FolderListing.h"

#include "platform/KernelPath.h"
#include "platform/Unicode.h"
#include "platform/Win32Error.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>

namespace platform {

bool is_missing_folder(uint32_t code) {
    return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND;
}

FolderListing list_folder(const std::wstring& folder) {
    FolderListing listing;
    const std::wstring opened = folder.empty() ? std::wstring(L".") : folder;
    const auto native = kernel_path(opened);
    if (!native) {
        listing.open_error = ERROR_INVALID_NAME;
        return listing;
    }
    DIR* dir = opendir(native->c_str());
    if (!dir) {
        listing.open_error = errno == ENOTDIR ? ERROR_DIRECTORY : path_error(errno, opened);
        return listing;
    }
    // Avoids a doubled slash: "/" stays as it is, while "/a" becomes "/a/". opened is never empty
    // here, so back() is valid.
    const std::wstring prefix = opened.back() == L'/' ? opened : opened + L'/';
    for (;;) {
        // readdir returns null both at the end and on an error, and only errno tells them apart;
        // the status lookup of the previous round may have left a value in it.
        errno = 0;
        const dirent* entry = readdir(dir);
        if (!entry) {
            if (errno != 0)
                listing.read_error = error_from_errno(errno);
            break;
        }
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        FolderEntry found{from_utf8(entry->d_name), {}};
        if (get_file_status(prefix + found.name, found.status) == ERROR_SUCCESS)
            listing.entries.push_back(std::move(found));
    }
    closedir(dir);
    return listing;
}

} // namespace platform
