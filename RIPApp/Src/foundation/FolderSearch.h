#pragma once
// A file found in a folder, as the plug-in loader keeps each plug-in file it
// finds: the folder, the name inside it, the value it was made with and a
// second value that starts at 0.

#include "foundation/FolderSpec.h"

#include <cstdint>
#include <string>

struct FolderSearch {
    FolderSearch(const FolderSpec& folder_, std::wstring name_, int32_t value_)
        : folder(folder_), name(std::move(name_)), value(value_) {}

    // The folder joined with the name.
    std::wstring full_path() const { return folder.file_path(name); }

    FolderSpec folder;
    std::wstring name;
    int32_t value = 0;
    int32_t second_value = 0;
};
