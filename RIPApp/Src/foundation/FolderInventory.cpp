/*
 * Lists a folder once, drops its subfolders and copies the rest into an array the caller owns. An
 * empty folder gives a non-null array with count 0, so null means only a failed listing.
 */
#include "foundation/FolderInventory.h"

#include "platform/FolderListing.h"
#include "platform/Win32Error.h"

#include <vector>

std::unique_ptr<FolderFileInfo[]> collect_folder_files(const std::wstring& folder, int32_t& count,
                                                       double& total) {
    count = 0;
    total = 0;
    const platform::FolderListing listing = platform::list_folder(folder);
    if (listing.open_error != platform::ERROR_SUCCESS)
        return nullptr;
    // Points into listing.entries, so listing must outlive it.
    std::vector<const platform::FolderEntry*> files;
    for (const auto& entry : listing.entries)
        if (!entry.status.folder)
            files.push_back(&entry);

    auto infos = std::make_unique<FolderFileInfo[]>(files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        const auto& status = files[i]->status;
        infos[i] = {files[i]->name, static_cast<double>(status.size), status.last_write};
        // 1536 bytes add 1.5.
        total += static_cast<double>(status.size) / 1024;
    }
    count = static_cast<int32_t>(files.size());
    return infos;
}
