/*
 * Checks, creates and lists folders. Path creation walks from the root one component at a time and
 * reports through result codes, whereas create_folder and set_current_folder throw osl_sys_error.
 * ensure_folder combines the steps: a checking pass first, then an existence test, then the
 * creating pass.
 */
#include "foundation/FolderPaths.h"

#include "foundation/FileNames.h"
#include "foundation/PathNames.h"
#include "foundation/osl_exception.h"
#include "platform/FileStatus.h"
#include "platform/FolderListing.h"
#include "platform/FolderOps.h"
#include "platform/Wildcard.h"
#include "platform/Win32Error.h"

int create_folder_path(const wchar_t* path, bool check_only) {
    if (!path || path[0] != L'/')
        return folder_path_invalid;
    const std::wstring full(path);
    if (full.size() == 1)
        return folder_path_valid;

    size_t start = 1;
    // For /a/b the first round takes component a and folder /a, the second b and /a/b. A doubled
    // or trailing slash yields an empty component, which is refused.
    for (;;) {
        size_t end = full.find(L'/', start);
        if (end == std::wstring::npos)
            end = full.size();
        if (!is_legal_path_component(full.substr(start, end - start)))
            return folder_path_invalid;
        if (!check_only) {
            const std::wstring folder = full.substr(0, end);
            // The result is ignored because a folder that already exists is no failure here; the
            // test below decides.
            platform::make_folder(folder);
            // A file in the way exists but is no folder.
            if (!platform::is_folder(folder))
                return folder_path_unreachable;
        }
        if (end == full.size())
            return folder_path_valid;
        start = end + 1;
    }
}

int ensure_folder(const std::wstring& path) {
    // Checking the full path before creating keeps a bad later component from leaving the earlier
    // folders behind. Any non-zero result ends here, so folder_path_valid has to be 0.
    if (const int checked = create_folder_path(path.c_str(), true))
        return checked;
    if (platform::is_folder(path))
        return folder_path_valid;
    return create_folder_path(path.c_str(), false);
}

void create_folder(const std::wstring& path) {
    platform::FileStatus status;
    if (platform::get_file_status(path, status) != platform::ERROR_SUCCESS) {
        const uint32_t error = platform::make_folder(path);
        if (error == platform::ERROR_SUCCESS)
            return;
        if (error != platform::ERROR_ALREADY_EXISTS)
            throw osl_sys_error(error, L"FL-1");
        // Something took the name meanwhile: it must be a folder too.
        if (platform::is_folder(path))
            return;
    } else if (status.folder) {
        return;
    }
    // Reached when path names something that is not a folder, whether found at first or created
    // meanwhile.
    throw osl_sys_error(platform::ERROR_DIRECTORY, nullptr);
}

void set_current_folder(const std::wstring& path) {
    const uint32_t error = platform::change_current_folder(path);
    if (error != platform::ERROR_SUCCESS)
        throw osl_sys_error(error, L"FL-3");
}

bool is_folder_empty(const std::wstring& folder) {
    const platform::FolderListing listing = platform::list_folder(folder);
    // A folder that cannot be read counts as empty.
    return listing.open_error != platform::ERROR_SUCCESS || listing.entries.empty();
}

bool list_files(const std::wstring& folder, const std::wstring& pattern,
                std::vector<std::wstring>& names) {
    names.clear();
    std::wstring search = folder;
    append_to_path(search, pattern);
    std::wstring search_folder, base, extension;
    split_path(search, search_folder, base, extension);
    const platform::FolderListing listing = platform::list_folder(search_folder);
    if (listing.open_error != platform::ERROR_SUCCESS)
        return false;
    bool matched = false;
    for (const auto& entry : listing.entries) {
        if (!platform::matches_wildcard(entry.name, base + extension))
            continue;
        // Set before the folder test, so a match on subfolders alone returns true with names
        // empty.
        matched = true;
        if (!entry.status.folder)
            names.push_back(entry.name);
    }
    return matched;
}
