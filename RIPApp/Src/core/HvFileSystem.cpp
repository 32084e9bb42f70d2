/*
 * Turns plug-in names into full paths below the base folder and carries out file operations on
 * them. Every operation that takes a name goes through path_of first, and a null name ends there
 * as a failure. The open calls return an HvFile whose one reference belongs to the caller.
 */
#include "core/HvFileSystem.h"

#include "core/HvFile.h"
#include "platform/FileOps.h"
#include "platform/NativeFile.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

HvFileSystem::HvFileSystem(std::wstring base_folder) : base_folder_(std::move(base_folder)) {
    // Trailing separators go because path_of supplies one; a lone "/" is kept.
    while (base_folder_.size() > 1 && base_folder_.back() == L'/')
        base_folder_.pop_back();
}

std::optional<std::wstring> HvFileSystem::path_of(const wchar_t* name) const {
    if (name == nullptr)
        return std::nullopt;
    std::wstring relative(name);
    // With base folder "/data", the name "fonts\a.dat" becomes "/data/fonts/a.dat".
    std::replace(relative.begin(), relative.end(), L'\\', L'/');
    if (!relative.starts_with(L'/'))
        relative.insert(relative.begin(), L'/');
    return base_folder_ + relative;
}

bool HvFileSystem::Exists(const wchar_t* name) {
    const auto path = path_of(name);
    if (!path)
        return false;
    // Existence is tested by opening for reading, so a file that cannot be opened counts as
    // absent.
    platform::NativeFile file;
    return file.open(*path, platform::Creation::open_existing, {true, false},
                     {true, true, false}) == 0;
}

IHvBinaryFile* HvFileSystem::OpenBinaryFile(const wchar_t* name) {
    const auto path = path_of(name);
    HvFile* file = path ? HvFile::open(*path) : nullptr;
    return file ? static_cast<IHvBinaryFile*>(file) : nullptr;
}

IHvTextFile* HvFileSystem::OpenTextFile(const wchar_t* name) {
    const auto path = path_of(name);
    HvFile* file = path ? HvFile::open(*path) : nullptr;
    return file ? static_cast<IHvTextFile*>(file) : nullptr;
}

bool HvFileSystem::DeleteFile(const wchar_t* name) {
    const auto path = path_of(name);
    return path && platform::remove_file(*path) == 0;
}

bool HvFileSystem::RenameFile(const wchar_t* old_name, const wchar_t* new_name) {
    const auto from = path_of(old_name);
    const auto to = path_of(new_name);
    return from && to && platform::move_file(*from, *to) == 0;
}

bool HvFileSystem::GetBaseFolder(wchar_t* buffer, int32_t capacity) {
    // The result is true on failure, unlike the other methods. The final zero needs room too: a
    // folder of 5 characters needs a capacity of 6.
    if (buffer == nullptr || capacity < 0 || base_folder_.size() >= static_cast<size_t>(capacity))
        return true;
    std::wmemcpy(buffer, base_folder_.c_str(), base_folder_.size() + 1);
    return false;
}
