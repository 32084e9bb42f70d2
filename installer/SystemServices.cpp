/*
 * Implements the installer's services with POSIX calls and std::filesystem. Paths pass through
 * on_disk before they reach the system, so callers may spell names in another case than the disk
 * does. Failures come back as false or an empty optional, not as error codes, and
 * remove_empty_folder drops them.
 */
#include "SystemServices.h"

#include "ProgramVersion.h"

#include "platform/CaseLookup.h"
#include "platform/Unicode.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mendrel {
namespace {

namespace fs = std::filesystem;

// Across file systems a folder is copied under a name of its own first and
// renamed into place once complete, so that a copy cut short never stands
// where the folder belongs; only then does the original go.
bool copy_folder_then_remove(const std::string& from, const std::string& to) {
    const std::string partial = to + ".moving";
    std::error_code ec;
    // Clears what an earlier, interrupted copy may have left under this name.
    fs::remove_all(partial, ec);
    fs::copy(from, partial, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
    // The partial copy lies beside its target, so this rename stays within one file system.
    // RENAME_NOREPLACE makes it fail if the target has appeared meanwhile; the copy is then
    // discarded and the original kept.
    if (ec || renameat2(AT_FDCWD, partial.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
        fs::remove_all(partial, ec);
        return false;
    }
    fs::remove_all(from, ec);
    return true;
}

} // namespace

std::string SystemFileSystem::on_disk(const std::string& path) {
    const std::wstring wide = platform::from_utf8(path);
    // An absolute path is looked up from "/" with its leading slash taken off; a relative one
    // starts from an empty base.
    if (!wide.empty() && wide.front() == L'/')
        return platform::to_utf8(platform::resolve_case_below(L"/", wide.substr(1)));
    return platform::to_utf8(platform::resolve_case_below(L"", wide));
}

bool SystemFileSystem::exists(const std::string& path) {
    struct stat status {};
    return stat(on_disk(path).c_str(), &status) == 0;
}

bool SystemFileSystem::is_file(const std::string& path) {
    struct stat status {};
    return stat(on_disk(path).c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

bool SystemFileSystem::move_file(const std::string& from, const std::string& to) {
    return std::rename(on_disk(from).c_str(), on_disk(to).c_str()) == 0;
}

bool SystemFileSystem::move_folder(const std::string& from, const std::string& to) {
    const std::string source = on_disk(from);
    const std::string target = on_disk(to);
    // Unlike move_file, this refuses to replace an existing target.
    if (renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    struct stat status {};
    // errno is tested before stat is called, as stat may overwrite it. Only EXDEV, a move between
    // file systems, leads to the copy; any other error is final.
    return errno == EXDEV && stat(source.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
           copy_folder_then_remove(source, target);
}

void SystemFileSystem::remove_empty_folder(const std::string& path) {
    // rmdir itself refuses a folder that still holds something, so no check is needed beforehand.
    rmdir(on_disk(path).c_str());
}

std::optional<ProgramVersion> SystemVersionReader::read(const std::string& program) {
    return get_file_version(SystemFileSystem::on_disk(program));
}

bool SystemProgramLock::can_open_exclusively(const std::string& path) {
    const int fd = open(SystemFileSystem::on_disk(path).c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return false;
    // LOCK_NB answers at once instead of waiting, and an exclusive lock is denied while another
    // holder has even a shared one. Closing the descriptor lets the lock go, so the answer holds
    // only for this moment.
    const bool free = flock(fd, LOCK_EX | LOCK_NB) == 0;
    close(fd);
    return free;
}

std::optional<std::string> SystemCurrentFolder::get() {
    // Passing an error code keeps current_path from throwing, for instance when the folder has
    // been deleted.
    std::error_code ec;
    const fs::path here = fs::current_path(ec);
    if (ec)
        return std::nullopt;
    return here.string();
}

} // namespace mendrel
