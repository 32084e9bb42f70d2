/*
 * Saves a file by filling a temporary one and renaming it once its bytes are flushed. After open,
 * the write calls fill the file and one of the two commits ends it, running close_flushed,
 * move_into_place and sync_folder in that order. fd_ tells whether a save is under way, and error_
 * holds the first write failure, which stops later writes and the commit. A save that is not
 * committed ends in discard.
 */
#include "platform/AtomicSave.h"

#include "platform/FullIo.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// "/a/b" gives "/a", "/b" gives the root, and a bare "b" gives the current folder.
std::string folder_of(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A file system that cannot flush a folder (EINVAL) keeps the name as well as
// it can; that is no failure of the save.
int sync_folder(const std::string& path) {
    const int fd = ::open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int error = ::fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    return error;
}

int move_into_place(const std::string& from, const std::string& to, bool replace) {
    // RENAME_NOREPLACE makes the test for an existing file and the move one step, so a file
    // created just before the move is not overwritten.
    const unsigned flags = replace ? 0 : RENAME_NOREPLACE;
    return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), flags) == 0 ? 0 : errno;
}

} // namespace

int AtomicSave::open(const std::string& target, const SaveRules& rules) {
    // An earlier save still open on this object is dropped first, while temporary_ still names its
    // file.
    discard();
    error_ = 0;
    end_ = 0;
    target_ = target;
    temporary_ = rules.temporary.empty() ? target + ".tmp" : rules.temporary;
    replace_ = rules.replace;
    if (::unlink(temporary_.c_str()) != 0 && errno != ENOENT)
        return errno;
    // O_EXCL makes the call fail if the name has been taken again since the unlink, instead of
    // writing into that file.
    const int fd =
        ::open(temporary_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, rules.mode);
    if (fd < 0)
        return errno;
    fd_ = fd;
    // The umask has already cut the mode given to open, and fchmod is not subject to it: 0666
    // under umask 022 became 0644 and is set back to 0666.
    if (rules.exact_mode && ::fchmod(fd_, rules.mode) != 0) {
        const int error = errno;
        discard();
        return error;
    }
    return 0;
}

int AtomicSave::fail(int error) {
    if (error_ == 0)
        error_ = error;
    return error_;
}

int AtomicSave::write(const void* data, size_t length) {
    return write_at(end_, data, length);
}

int AtomicSave::write_at(uint64_t offset, const void* data, size_t length) {
    if (fd_ < 0)
        return EBADF;
    if (error_ != 0)
        return error_;
    if (const int error = pwrite_fully(fd_, data, length, int64_t(offset)))
        return fail(error);
    // Ten bytes at offset 0 and then four at offset 2 leave the end at 10, so an append never
    // lands on earlier bytes.
    end_ = std::max(end_, offset + length);
    return 0;
}

int AtomicSave::read_at(uint64_t offset, void* data, size_t length, size_t& done) const {
    done = 0;
    if (fd_ < 0)
        return EBADF;
    return pread_fully(fd_, data, length, int64_t(offset), done);
}

int AtomicSave::close_flushed() {
    // An earlier write error skips the flush but not the close, so the descriptor is released on
    // every path.
    int error = error_;
    if (error == 0 && ::fsync(fd_) != 0)
        error = errno;
    if (::close(fd_) != 0 && error == 0)
        error = errno;
    // Cleared even when close failed: Linux has released the number by then, and a second close
    // could hit another file.
    fd_ = -1;
    return error;
}

int AtomicSave::commit() {
    if (fd_ < 0)
        return EBADF;
    int error = close_flushed();
    if (error == 0)
        error = move_into_place(temporary_, target_, replace_);
    if (error != 0) {
        ::unlink(temporary_.c_str());
        return error;
    }
    return sync_folder(target_);
}

int AtomicSave::commit_to_free_name(const std::function<std::string(int)>& name_of, int count,
                                    std::string& taken) {
    if (fd_ < 0)
        return EBADF;
    int error = close_flushed();
    for (int i = 1; error == 0 && i <= count; ++i) {
        const std::string name = name_of(i);
        error = move_into_place(temporary_, name, false);
        if (error == 0) {
            taken = name;
            return sync_folder(name);
        }
        // A taken name clears the error so that the next is tried; at the last name EEXIST stays,
        // and any other error ends the loop at once.
        if (error == EEXIST && i < count)
            error = 0;
    }
    ::unlink(temporary_.c_str());
    // The error is still 0 here only when count was below 1 and no name was tried.
    return error != 0 ? error : EEXIST;
}

void AtomicSave::discard() {
    // The destructor comes here after a commit as well; fd_ is then -1, so nothing is closed or
    // unlinked twice.
    if (fd_ < 0)
        return;
    ::close(fd_);
    fd_ = -1;
    ::unlink(temporary_.c_str());
}

int save_file(const std::string& target, const void* data, size_t length, const SaveRules& rules) {
    AtomicSave save;
    if (const int error = save.open(target, rules))
        return error;
    // Returning early is enough, as the destructor of save removes the temporary file.
    if (const int error = save.write(data, length))
        return error;
    return save.commit();
}

} // namespace platform
