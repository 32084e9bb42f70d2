#pragma once
// Testing, creating and reading folders by path.
//
// Folder paths are absolute ("/" and the components below it). The checks
// refuse components that are empty, begin or end with a blank, tab or ".", or
// hold " * / : < > ? \ |; created folders keep the letter case they were given.

#include <cstdint>
#include <string>
#include <vector>

// Results of create_folder_path and ensure_folder.
inline constexpr int folder_path_valid = 0;
inline constexpr int folder_path_invalid = 1;
inline constexpr int folder_path_unreachable = 2;

// Checks path (check_only) or checks it and creates every missing folder of
// it: 0 valid (and, when creating, every folder of it a folder now), 1 not a
// valid absolute folder path (also a path ending with "/"), 2 a folder cannot
// be made or reached. Never throws.
int create_folder_path(const wchar_t* path, bool check_only);
// Checks path; when it is valid but not an existing folder, creates it and its
// missing parents. Nothing is created for an invalid path. Never throws.
int ensure_folder(const std::wstring& path);
// Creates the one folder path when it does not exist ("FL-1"); a file in its
// place throws osl_sys_error 267 without context.
void create_folder(const std::wstring& path);

// Throws osl_sys_error "FL-3" on failure.
void set_current_folder(const std::wstring& path);

// False when the folder holds any entry; true otherwise, also when it cannot
// be read.
bool is_folder_empty(const std::wstring& folder);

// Empties names, then lists the entries of folder that match pattern
// ("*.ps"), without regard to case, appending the names of those that are not
// folders in the order the file system gives them. False when the folder
// cannot be read or nothing in it matches.
bool list_files(const std::wstring& folder, const std::wstring& pattern,
                std::vector<std::wstring>& names);
