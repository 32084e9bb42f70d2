/*
 * Joins file names to one stored folder path and runs system file operations on the result. The
 * path is the only state: the setters send theirs through take, which stores an existing absolute
 * folder or leaves the path empty, and the operations build their full names with file_path.
 * Platform calls return error codes, which check turns into exceptions carrying a context code.
 * The split functions at the end go the other way, from a full path to a folder and a name.
 */
#include "foundation/FolderSpec.h"

#include "foundation/DiskFile_private.h"
#include "foundation/PathNames.h"
#include "foundation/osl_exception.h"
#include "platform/FileOps.h"
#include "platform/FolderListing.h"
#include "platform/FolderOps.h"
#include "platform/ProgramFolder.h"
#include "platform/SpecialFolders.h"
#include "platform/Wildcard.h"
#include "platform/Win32Error.h"

namespace {

// Success passes silently, so a call can be wrapped in place; where a particular code is
// acceptable, the caller has to filter it out first.
void check(uint32_t code, const wchar_t* context) {
    if (code != platform::ERROR_SUCCESS)
        throw osl_sys_error(code, context);
}

// One "/" between the parts, whatever either brings.
std::wstring join_one_separator(const std::wstring& folder, const std::wstring& name) {
    // With no folder the name is returned untouched, so a leading "/" survives and an absolute
    // name stays absolute.
    if (folder.empty())
        return name;
    if (name.empty())
        return folder;
    // Runs of slashes at the joint collapse: "/jobs//" and "/a.ps" give "/jobs/a.ps". The root "/"
    // leaves an empty head, so "/" and "a.ps" give "/a.ps".
    const size_t end = folder.find_last_not_of(L'/');
    const std::wstring head =
        end == std::wstring::npos ? std::wstring() : folder.substr(0, end + 1);
    const size_t start = name.find_first_not_of(L'/');
    // A name made only of slashes adds nothing: "/jobs/" with "/" gives "/jobs", and "/" with "/"
    // stays "/".
    if (start == std::wstring::npos)
        return head.empty() ? L"/" : head;
    return head + L'/' + name.substr(start);
}

} // namespace

bool is_directory_path(const std::wstring& path) {
    return path.starts_with(L'/') && platform::is_folder(path);
}

bool FolderSpec::take(std::wstring path) {
    // A refused path also drops the folder held before, so after false the object never still
    // points at the old one.
    if (!is_directory_path(path)) {
        path_.clear();
        return false;
    }
    path_ = std::move(path);
    return true;
}

bool FolderSpec::set(SPECIAL_FOLDER folder) {
    switch (folder) {
    case appfolder:
        return take(platform::program_folder());
    case sysprefs:
        // Thrown before take runs, so the stored path keeps its value; the same holds for the
        // throw after the switch, which values such as 4 reach.
        throw osl_logic_error(L"FolderSpec::set(sysprefs) not implemented");
    case userprefs:
    case appdata:
        return take(platform::user_data_folder());
    case current:
        return take(platform::current_folder());
    }
    throw osl_logic_error(L"invalid SPECIAL_FOLDER to FolderSpec::set()");
}

bool FolderSpec::set_path(const std::wstring& folder, const std::wstring& relative) {
    return take(join_one_separator(folder, relative));
}

bool FolderSpec::set_string(const std::wstring& path) {
    return take(path);
}

std::wstring FolderSpec::file_path(const std::wstring& name) const {
    return join_one_separator(path_, name);
}

void FolderSpec::create_subfolder(const std::wstring& name, FolderSpec& result) const {
    std::wstring path = file_path(name);
    if (!is_directory_path(path))
        check(platform::make_folder(path), L"FS-1");
    // Assigned only once the folder exists, so a throw above leaves result as it was.
    result.path_ = std::move(path);
}

void FolderSpec::delete_file(const std::wstring& name) const {
    const uint32_t error = platform::remove_file(file_path(name));
    // Only this one code counts as already deleted; every other failure goes to check and throws.
    if (error != platform::ERROR_FILE_NOT_FOUND)
        check(error, L"FS-3");
}

void FolderSpec::move_file(const std::wstring& name, const std::wstring& new_name) const {
    check(platform::move_file(file_path(name), file_path(new_name)), L"FS-4");
}

bool FolderSpec::exists(const std::wstring& name) const {
    platform::FileStatus status;
    // Any failure to get the status answers false, not just a missing file.
    return platform::get_file_status(file_path(name), status) == platform::ERROR_SUCCESS;
}

uint64_t FolderSpec::get_file_size(const std::wstring& name) const {
    platform::FileStatus status;
    // check must come before the size is read, since status is only meaningful after success.
    check(platform::get_file_status(file_path(name), status), L"FS-5");
    return status.size;
}

void FolderSpec::list(std::vector<std::wstring>& names, uint32_t, const wchar_t* extension,
                      uint32_t flags) const {
    // Cleared before anything can return or throw, so a missing folder gives an empty list and not
    // the caller's old names.
    names.clear();
    const std::wstring pattern = extension ? std::wstring(L"*.") + extension : L"*.*";
    const platform::FolderListing listing = platform::list_folder(path_);
    if (platform::is_missing_folder(listing.open_error))
        return;
    check(listing.open_error, L"FS-7");

    // The hidden state takes a separate platform call with the full path, so it is asked for only
    // when a flag needs it.
    const bool asks_hidden = flags & (list_skip_hidden | list_only_hidden);
    for (const auto& entry : listing.entries) {
        if (entry.status.folder || entry.status.system ||
            !platform::matches_wildcard(entry.name, pattern))
            continue;
        const bool read_only = entry.status.read_only;
        // The flags combine as filters: 4 drops read-only files, 8 drops the others, and 12
        // therefore leaves nothing.
        if (((flags & list_skip_read_only) && read_only) ||
            ((flags & list_only_read_only) && !read_only))
            continue;
        if (asks_hidden) {
            const bool hidden = platform::is_hidden(file_path(entry.name));
            if (((flags & list_skip_hidden) && hidden) || ((flags & list_only_hidden) && !hidden))
                continue;
        }
        names.push_back(entry.name);
    }
    // Checked after the loop, so when reading stopped early, names already holds the matches found
    // before the throw.
    check(listing.read_error, L"FS-8");
}

std::unique_ptr<FileRef> FolderSpec::open_file(const std::wstring& name, int create, uint32_t,
                                               bool read_only, bool share_read,
                                               bool share_write) const {
    // Translated first, so an illegal option throws before any file is opened or created.
    const platform::Creation creation = disk_file::creation_from_option(create);
    platform::NativeFile file;
    check(
        file.open(file_path(name), creation, {true, !read_only}, {share_read, share_write, false}),
        L"FS-20");
    return std::unique_ptr<FileRef>(new FileRef(std::move(file)));
}

void split_file_path(const std::wstring& path, FolderSpec& folder, std::wstring& base,
                     std::wstring& extension) {
    std::wstring folder_part;
    split_path(path, folder_part, base, extension);
    // A bare name such as "a.ps" has no folder part, and the caller's folder then stays as it is.
    if (!folder_part.empty())
        folder.set_string(folder_part);
}

void split_file_path_str(const std::wstring& path, FolderSpec& folder, std::wstring& name) {
    std::wstring base, extension;
    split_file_path(path, folder, base, extension);
    // The extension keeps its dot, so "a" and ".ps" join to "a.ps" without adding one.
    name = base + extension;
}
