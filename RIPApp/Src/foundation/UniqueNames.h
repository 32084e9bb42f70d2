#pragma once
// Finding a free name when a file's name is taken: the base name followed by
// a separator and a two-digit number, 00 to 99, before the extension. A file
// moved to a free name gets a blank ("report 00.ps"), a new file a tilde
// ("summary~00.ps"). The base is shortened, when it must, so that the file name
// stays within the 255 bytes a name may have here.

#include <string>
#include <vector>

using RenameCallback = void (*)(const std::wstring& target, void* value);

// Renames source to target, or, when target exists, to the first free
// numbered name, which target then holds; callback (when given) is told the
// name first. False when the rename fails or all 100 names are taken (target
// and source then unchanged). Never replaces an existing file.
bool rename_to_unique(const std::wstring& source, std::wstring& target, RenameCallback callback,
                      void* value);

// Creates a new empty file at path, or at the first numbered name that can be
// made, which path then holds. False when none can be made.
bool create_unique_file(std::wstring& path, bool unused = false);

// The names create_unique_file tries for path, in its order: path itself,
// then its 100 numbered forms.
std::vector<std::wstring> unique_file_candidates(const std::wstring& path);
