/*
 * Gives a POSIX descriptor the opening rules of CreateFileW. open gets the descriptor, checks the
 * file behind it, registers it in the process's share table and only then empties it if asked.
 * From then on the object owns the descriptor and its table token together, and close or a move
 * hands on or gives up both. Reads and writes are checked against the access the caller asked for,
 * not against what the descriptor allows.
 */
#include "platform/NativeFile.h"

#include "platform/FileStatus.h"
#include "platform/FullIo.h"
#include "platform/KernelPath.h"
#include "platform/Win32Error.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {
namespace {

bool empties(Creation creation) {
    return creation == Creation::create_always || creation == Creation::truncate_existing;
}

// Emptying needs a writable descriptor whatever access the caller asked for;
// the caller's access is what the share table records.
int open_flags(Creation creation, FileAccess access) {
    // There is no O_WRONLY case: write-only access also gets O_RDWR, and read and write enforce
    // the narrower access themselves.
    int flags = O_CLOEXEC | (access.write || empties(creation) ? O_RDWR : O_RDONLY);
    switch (creation) {
    case Creation::create_new:
        // With O_EXCL the kernel checks and creates in one step, so two creators cannot both
        // succeed.
        return flags | O_CREAT | O_EXCL;
    case Creation::create_always:
    case Creation::open_always:
        // create_always gets no O_TRUNC here; open does the emptying later with ftruncate.
        return flags | O_CREAT;
    case Creation::open_existing:
    case Creation::truncate_existing:
        return flags;
    }
    return flags;
}

} // namespace

NativeFile::NativeFile(NativeFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), token_(std::exchange(other.token_, 0)),
      access_(other.access_) {}

NativeFile& NativeFile::operator=(NativeFile&& other) noexcept {
    if (this != &other) {
        // The file held so far is closed first, or its descriptor and share entry would be lost.
        close();
        fd_ = std::exchange(other.fd_, -1);
        token_ = std::exchange(other.token_, 0);
        access_ = other.access_;
    }
    return *this;
}

uint32_t NativeFile::open(const std::wstring& path, Creation creation, FileAccess access,
                          FileShare share) {
    close();
    const auto native = kernel_path(path);
    if (!native)
        return ERROR_INVALID_NAME;

    // Emptying waits until the share check has passed: a refused open must
    // leave the file as it was. Opening does not wait (a pipe without a writer
    // would otherwise hold the table, and every other open, until one came).
    auto& table = FileShareTable::process();
    // Held until open returns, so the share check and the emptying form one step for other opens
    // that go through this table.
    auto guard = table.lock();
    const int fd = ::open(native->c_str(), open_flags(creation, access) | O_NONBLOCK, 0666);
    if (fd < 0)
        return errno == EEXIST ? ERROR_FILE_EXISTS : path_error(errno, path);
    // Back to blocking mode, as read_fully would otherwise report EAGAIN from an empty pipe as a
    // failure.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);

    struct stat st {};
    // The tests run in order and stop at the first failure. Emptying comes last because it cannot
    // be undone. A folder can be opened for reading, so it is refused here, and the read-only mode
    // is tested because a privileged process could open such a file for writing anyway. The table
    // is keyed by device and inode, so two names of one file meet in the same entry; a zero token
    // means the share modes clash.
    uint32_t error = ERROR_SUCCESS;
    FileShareTable::Token token = 0;
    if (fstat(fd, &st) != 0)
        error = error_from_errno(errno);
    else if (S_ISDIR(st.st_mode))
        error = ERROR_ACCESS_DENIED;
    else if ((access.write || empties(creation)) && S_ISREG(st.st_mode) &&
             is_read_only_mode(st.st_mode))
        error = ERROR_ACCESS_DENIED;
    else if (!(token = table.add({st.st_dev, st.st_ino}, access, share)))
        error = ERROR_SHARING_VIOLATION;
    else if (empties(creation) && S_ISREG(st.st_mode) && st.st_size != 0 && ftruncate(fd, 0) != 0)
        error = error_from_errno(errno);

    // A token exists here only when ftruncate failed after the table had accepted the open; it has
    // to be taken back, or the file would stay marked as in use.
    if (error != ERROR_SUCCESS) {
        if (token)
            table.remove(token);
        ::close(fd);
        return error;
    }
    fd_ = fd;
    token_ = token;
    access_ = access;
    return ERROR_SUCCESS;
}

uint32_t NativeFile::close() {
    if (fd_ < 0)
        return ERROR_SUCCESS;
    // fd_ is cleared before the result is known, so a later close or the destructor cannot close a
    // number the kernel has since given to another file.
    const int closed = ::close(std::exchange(fd_, -1));
    // Saved before the table call, which may change errno. The share entry goes after the
    // descriptor, so the file is not released to others while still open here.
    const int err = errno;
    FileShareTable::process().remove(std::exchange(token_, 0));
    return closed == 0 ? ERROR_SUCCESS : error_from_errno(err);
}

uint32_t NativeFile::sync() {
    if (fd_ < 0)
        return ERROR_INVALID_HANDLE;
    return ::fsync(fd_) == 0 ? ERROR_SUCCESS : error_from_errno(errno);
}

uint32_t NativeFile::seek(int64_t position, int64_t& now_at) {
    // A position beyond the end is accepted, as lseek allows it.
    if (position < 0)
        return ERROR_INVALID_PARAMETER;
    const off_t at = lseek(fd_, static_cast<off_t>(position), SEEK_SET);
    if (at < 0)
        return error_from_errno(errno);
    now_at = at;
    return ERROR_SUCCESS;
}

uint32_t NativeFile::tell(int64_t& position) {
    const off_t at = lseek(fd_, 0, SEEK_CUR);
    if (at < 0)
        return error_from_errno(errno);
    position = at;
    return ERROR_SUCCESS;
}

uint32_t NativeFile::read(void* buffer, size_t count, size_t& done) {
    done = 0;
    // A closed file passes this test and gets its error from the system call on descriptor -1.
    if (fd_ >= 0 && !access_.read)
        return ERROR_ACCESS_DENIED;
    return error_from_errno(read_fully(fd_, buffer, count, done));
}

uint32_t NativeFile::write(const void* buffer, size_t count) {
    // Needed because the kernel might allow it: create_always with read access alone still holds
    // an O_RDWR descriptor.
    if (fd_ >= 0 && !access_.write)
        return ERROR_ACCESS_DENIED;
    return error_from_errno(write_fully(fd_, buffer, count));
}

uint32_t NativeFile::size(uint64_t& bytes) {
    struct stat st {};
    if (fstat(fd_, &st) != 0)
        return error_from_errno(errno);
    bytes = static_cast<uint64_t>(st.st_size);
    return ERROR_SUCCESS;
}

uint32_t NativeFile::touch() {
    if (futimens(fd_, nullptr) != 0)
        return error_from_errno(errno);
    return ERROR_SUCCESS;
}

} // namespace platform
