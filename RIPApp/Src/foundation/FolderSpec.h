#pragma once
// A folder, and the file operations that take a name inside it.
//
// Invariant: the path is empty or named an existing folder, by an absolute
// path, when it was set; every setter that meets anything else empties it and
// answers false. An empty FolderSpec joins names to nothing, so they reach the
// process's current folder. A FolderSpec holds no system resource and is
// copied freely; it changes only when set or assigned, so many threads may read
// one that its owner no longer changes.
//
// System failures throw osl_sys_error with the call site's context code
// ("FS-1" to "FS-20"), misuse osl_logic_error.

#include "foundation/FileRef.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

enum SPECIAL_FOLDER {
    appfolder = 0, // the program folder
    sysprefs = 1,  // refused
    userprefs = 2, // the user's application-data folder
    appdata = 3,   // the user's application-data folder
    current = 5,   // the process's current folder
};

// FolderSpec::list flags.
inline constexpr uint32_t list_skip_hidden = 1;
inline constexpr uint32_t list_only_hidden = 2;
inline constexpr uint32_t list_skip_read_only = 4;
inline constexpr uint32_t list_only_read_only = 8;

class FolderSpec {
public:
    FolderSpec() = default;

    void assign(const FolderSpec& other) { path_ = other.path_; }
    // Throws osl_logic_error for sysprefs and values that name no folder.
    bool set(SPECIAL_FOLDER folder);
    // folder and relative joined with one "/" between them.
    bool set_path(const std::wstring& folder, const std::wstring& relative);
    bool set_string(const std::wstring& path);

    const std::wstring& get_path() const { return path_; }
    bool is_empty() const { return path_.empty(); }

    // The folder joined with name; every operation below works on it.
    std::wstring file_path(const std::wstring& name) const;

    // Creates the sub-folder unless it is already a folder ("FS-1"); result
    // receives it.
    void create_subfolder(const std::wstring& name, FolderSpec& result) const;
    // A missing file is no error; anything else that keeps it is ("FS-3").
    void delete_file(const std::wstring& name) const;
    // Renames inside the folder; an existing new name is an error ("FS-4").
    void move_file(const std::wstring& name, const std::wstring& new_name) const;
    bool exists(const std::wstring& name) const;
    uint64_t get_file_size(const std::wstring& name) const; // "FS-5"

    // The names of the plain files whose names match "*." + extension (any
    // name when extension is null), in the order the file system lists them,
    // filtered by the list_* flags. Folders and system files never appear. A
    // folder that does not exist, or holds no match, gives no names. mac_type
    // is not used. Fails with "FS-7" when the folder cannot be read and
    // "FS-8" when reading it stops early.
    void list(std::vector<std::wstring>& names, uint32_t mac_type, const wchar_t* extension,
              uint32_t flags) const;

    // Opens a file of the folder ("FS-20"); create is a create option 0 to 4
    // (CREATE_NEW, CREATE_ALWAYS, OPEN_EXISTING, OPEN_ALWAYS,
    // TRUNCATE_EXISTING; others throw "illegal create options"). Read-only
    // opens for reading, otherwise for reading and writing. unused is not
    // used. The caller owns the result.
    std::unique_ptr<FileRef> open_file(const std::wstring& name, int create, uint32_t unused,
                                       bool read_only, bool share_read, bool share_write) const;

private:
    bool take(std::wstring path);

    std::wstring path_;
};

// Whether path is absolute and names an existing folder.
bool is_directory_path(const std::wstring& path);

// Splits a full path into its folder, base name and extension (with its dot);
// when the folder part is not empty, folder is set to it with set_string (and
// so emptied when it does not exist); otherwise folder is left as it is.
void split_file_path(const std::wstring& path, FolderSpec& folder, std::wstring& base,
                     std::wstring& extension);
// The same, with the name and its extension in one string.
void split_file_path_str(const std::wstring& path, FolderSpec& folder, std::wstring& name);
