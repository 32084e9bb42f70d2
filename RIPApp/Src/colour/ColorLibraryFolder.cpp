/*
 * Turns library names into byte paths and lists the library files of one folder, which a
 * process-wide variable holds under a lock. A listing first sets that folder and then tests each
 * file through the same name-to-path step as the other operations, so it must come in that order.
 * The last used name goes through the preferences and does not touch the folder.
 */
#include "colour/ColorLibraryFolder.h"

#include "ColorLibraryFile_private.h"
#include "core/HalvionPrefs.h"
#include "foundation/FileUtilities.h"
#include "foundation/FolderPaths.h"
#include "foundation/PathNames.h"
#include "foundation/ProgramPaths.h"
#include "foundation/StringConversion.h"

#include <filesystem>
#include <mutex>

namespace {

constexpr const wchar_t* libraries_folder_name = L"::Color:Libraries";

std::mutex folder_mutex;
std::wstring libraries_folder; // guarded by folder_mutex

std::wstring program_libraries_folder() {
    std::wstring folder;
    get_program_relative_path(folder, libraries_folder_name);
    return folder;
}

std::wstring library_path(const std::wstring& file_name) {
    std::wstring path;
    {
        std::lock_guard lock(folder_mutex);
        // Empty means not set yet, so the first lookup before a listing settles on the program's
        // folder.
        if (libraries_folder.empty())
            libraries_folder = program_libraries_folder();
        path = libraries_folder;
    }
    // The name is joined to a copy, after the lock is released.
    append_to_path(path, file_name);
    return path;
}

} // namespace

bool make_color_libraries_folder() {
    // The folder lies beside the program folder: its path runs through "..".
    const std::filesystem::path folder =
        std::filesystem::path(narrow(library_path(std::wstring()))).lexically_normal();
    std::error_code error;
    // The error is not looked at: the directory test below decides, so a folder that was already
    // there counts as success.
    std::filesystem::create_directories(folder, error);
    return std::filesystem::is_directory(folder, error);
}

bool list_color_libraries(std::vector<std::wstring>& file_names, const wchar_t* base_folder) {
    std::wstring folder;
    if (base_folder != nullptr) {
        folder = base_folder;
        append_relative_path(folder, libraries_folder_name);
    } else {
        folder = program_libraries_folder();
    }
    {
        // Set before the filter loop, because is_color_library_file resolves each name through
        // this variable. The lock must be released by then, as library_path takes the same mutex
        // and it is not recursive.
        std::lock_guard lock(folder_mutex);
        libraries_folder = folder;
    }
    file_names.clear();
    std::vector<std::wstring> names;
    list_files(folder, L"*.*", names);
    for (std::wstring& name : names)
        if (is_color_library_file(name))
            file_names.push_back(std::move(name));
    return true;
}

void get_color_library_path(const std::wstring& file_name, std::string& path) {
    path = narrow(library_path(file_name));
}

bool is_color_library_file(const std::wstring& file_name) {
    std::string path;
    get_color_library_path(file_name, path);
    const auto header = color_library_file::read_header(path);
    return header && color_library_file::has_magic(*header);
}

bool color_library_exists(const std::wstring& file_name) {
    return file_exists(library_path(file_name));
}

bool get_last_color_library(std::wstring& name) {
    name = the_prefs != nullptr ? the_prefs->get_last_color_library() : std::wstring();
    return !name.empty();
}

void set_last_color_library(const std::wstring& name) {
    if (the_prefs != nullptr)
        the_prefs->set_last_color_library(name);
}
