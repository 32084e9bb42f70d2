/*
 * Forwards each read, write and position call to the shared disk_file helpers, giving every one
 * its own context code so that a thrown error tells which operation failed; write can therefore
 * only answer true.
 */
#include "foundation/FileRef.h"

#include "foundation/DiskFile_private.h"

uint32_t FileRef::setpos(int32_t position) {
    return disk_file::seek32(file_, position, L"FS-21");
}

uint32_t FileRef::setpos8(uint32_t low, uint32_t high) {
    return disk_file::seek64(file_, low, high, L"FS-22");
}

uint32_t FileRef::getpos() {
    return disk_file::tell32(file_, L"FS-23");
}

uint64_t FileRef::getpos8() {
    return disk_file::tell64(file_, L"FS-24");
}

uint32_t FileRef::read(void* buffer, uint32_t count) {
    return disk_file::read(file_, buffer, count, L"FS-25");
}

bool FileRef::write(const void* buffer, uint32_t count) {
    disk_file::write(file_, buffer, count, L"FS-26");
    return true;
}
