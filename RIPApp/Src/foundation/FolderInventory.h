#pragma once
// The plain files of a folder with their sizes and times, for the clean-up of
// old files.

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>

struct FolderFileInfo {
    std::wstring name;     // without the folder
    double size = 0;       // bytes
    time_t last_write = 0; // calendar time in whole seconds, as time() gives it
};

// The entries of folder that are not folders, in the order the file system
// lists them; count receives their number and total their sizes in kilobytes
// (fractional). Null when the folder cannot be read.
std::unique_ptr<FolderFileInfo[]> collect_folder_files(const std::wstring& folder, int32_t& count,
                                                       double& total);
