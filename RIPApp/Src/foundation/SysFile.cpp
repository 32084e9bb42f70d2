/*
 * Guards a native file with flags for being open, readable and writable; reading, writing and
 * 32-bit positioning test them before passing the work to shared helpers. Misuse raises a logic
 * error, while a failed system call raises a system error with a short context code. Opening sets
 * the flags and closing clears them.
 */
#include "foundation/SysFile.h"

#include "foundation/DiskFile_private.h"
#include "foundation/osl_exception.h"
#include "platform/Win32Error.h"

void SysFile::open(const std::wstring& path, int create, bool readable, bool writable,
                   bool share_read, bool share_write) {
    const platform::Creation creation = disk_file::creation_from_option(create);
    // The file is opened in a local first, so a failure throws before any member has changed.
    platform::NativeFile opened;
    const uint32_t error =
        opened.open(path, creation, {readable, writable}, {share_read, share_write, false});
    if (error != platform::ERROR_SUCCESS)
        throw osl_sys_error(error, L"SF-1");
    file_ = std::move(opened);
    open_ = true;
    readable_ = readable;
    writable_ = writable;
}

void SysFile::close() {
    file_.close();
    open_ = false;
    readable_ = false;
    writable_ = false;
}

void SysFile::commit() {
    if (!open_)
        throw osl_logic_error(L"Attempt to commit an unopened file.");
    const uint32_t synced = file_.sync();
    // file_ is closed directly because SysFile::close drops the result. Both results are collected
    // before throwing, so a failed sync does not leave the file open; if both fail, the sync error
    // is reported.
    const uint32_t closed = file_.close();
    close();
    if (synced != platform::ERROR_SUCCESS || closed != platform::ERROR_SUCCESS)
        throw osl_sys_error(synced != platform::ERROR_SUCCESS ? synced : closed, L"SF-5");
}

uint32_t SysFile::setpos(int32_t position) {
    if (!open_)
        throw osl_logic_error(L"Attempt to set the position of an unopened file.");
    return disk_file::seek32(file_, position, L"SF-2");
}

uint32_t SysFile::setpos8(uint32_t, uint32_t) {
    throw osl_logic_error(L"SysFile::setpos8 is not implemented");
}

uint32_t SysFile::getpos() {
    if (!open_)
        throw osl_logic_error(L"Attempt to get the position of an unopened file.");
    return disk_file::tell32(file_, L"SF-3");
}

uint64_t SysFile::getpos8() {
    throw osl_logic_error(L"SysFile::getpos8 is not implemented");
}

uint32_t SysFile::read(void* buffer, uint32_t count) {
    // This comes before the access test because readable_ is false on a closed file too and would
    // give the wrong message.
    if (!open_)
        throw osl_logic_error(L"Attempt to read from an unopened file.");
    if (!readable_)
        throw osl_logic_error(L"file not opened for read access");
    return disk_file::read(file_, buffer, count, L"SF-4");
}

bool SysFile::write(const void* buffer, uint32_t count) {
    if (!open_)
        throw osl_logic_error(L"Attempt to write to an unopened file.");
    if (!writable_)
        throw osl_logic_error(L"file not opened for write access");
    disk_file::write(file_, buffer, count, L"SF-5");
    // Failures leave by exception, so the result is never false.
    return true;
}
