#pragma once
// Deleting and moving files, as DeleteFileW and MoveFileW do: both refuse a
// file that this process holds open without sharing deletion (code 32, see
// FileShareTable.h), and deleting refuses a read-only file (code 5).
// Every function answers 0 or the Win32 code of the failure.

#include <cstdint>
#include <string>

namespace platform {

// Deletes a file; a folder is refused with code 5.
uint32_t remove_file(const std::wstring& path);

// Moves or renames a file or folder; never replaces an existing target (code
// 183). A file moves across file systems by copying, the copy flushed to disk
// before the original goes.
uint32_t move_file(const std::wstring& from, const std::wstring& to);

// Copies a plain file whole: the copy appears only complete (AtomicSave.h),
// with the file's permission bits. Without replace an existing target stays
// and the copy fails with 183.
uint32_t copy_file(const std::wstring& from, const std::wstring& to, bool replace);

} // namespace platform
