#pragma once
// One-call file utilities on full paths. None throws: each reports failure by
// its result. Files this process holds open without sharing what a call needs
// refuse it, as on Windows.

#include <cstdint>
#include <string>

// Deletes folder joined with name (append_to_path); true on success.
bool delete_file_in(const std::wstring& folder, const std::wstring& name);
bool delete_file(const std::wstring& path);
// Renames without replacing an existing file; true on success.
bool rename_file(const std::wstring& old_path, const std::wstring& new_path);
// Creates a new empty file; false when it exists or cannot be made.
bool create_new_file(const std::wstring& path);
// Sets the last-access and last-write times of an existing file to now.
bool touch_file(const std::wstring& path);

// Whether a file or folder exists at path.
bool file_exists(const std::wstring& path);
// The size of a file, or -1 when it cannot be opened for reading or its size
// does not fit in 31 bits.
int32_t get_file_size(const std::wstring& path);
// The same in 64 bits, for spool and page files, which may pass 2 GiB: -1 only
// when the file cannot be opened for reading.
int64_t get_file_size64(const std::wstring& path);
bool is_read_only(const std::wstring& path);
// Hides or shows a file; false when it cannot be read or marked.
bool set_hidden(const std::wstring& path);
bool clear_hidden(const std::wstring& path);
// The account name of the file's owner, or "".
std::wstring get_file_owner(const std::wstring& path);

// Bytes available to this process on the volume of path; 0 when unknown.
uint64_t free_disk_space(const std::wstring& path);
// The same in whole megabytes (rounded down).
uint64_t free_disk_space_mb(const std::wstring& path);

// When path is a shortcut (a symbolic link) whose target exists, path becomes
// the target and the result is true; otherwise path is left alone.
bool resolve_shortcut(std::wstring& path);
