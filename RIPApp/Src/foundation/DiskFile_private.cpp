/*
 * Turns the error codes of a native file into exceptions and its 64-bit positions into the 32-bit
 * results callers expect. Each file operation passes its code through one check that throws with
 * the caller's context, so a returned result implies success.
 */
#include "foundation/DiskFile_private.h"

#include "foundation/osl_exception.h"
#include "platform/Win32Error.h"

namespace disk_file {
namespace {

void check(uint32_t code, const wchar_t* context) {
    if (code != platform::ERROR_SUCCESS)
        throw osl_sys_error(code, context);
}

uint32_t as_32_bits(int64_t position, const wchar_t* context) {
    // The limit excludes 0xFFFFFFFF itself, so the highest position told is 0xFFFFFFFE.
    if (position >= 0xFFFFFFFF)
        throw osl_sys_error(platform::ERROR_INVALID_PARAMETER, context);
    return static_cast<uint32_t>(position);
}

} // namespace

platform::Creation creation_from_option(int option) {
    switch (option) {
    case 0:
        return platform::Creation::create_new;
    case 1:
        return platform::Creation::create_always;
    case 2:
        return platform::Creation::open_existing;
    case 3:
        return platform::Creation::open_always;
    case 4:
        return platform::Creation::truncate_existing;
    default:
        throw osl_logic_error(L"illegal create options");
    }
}

uint32_t seek32(platform::NativeFile& file, int32_t position, const wchar_t* context) {
    int64_t now_at = 0;
    check(file.seek(position, now_at), context);
    // The move has already happened here: when the new position is out of range the call throws,
    // but the file stays at it.
    return as_32_bits(now_at, context);
}

uint32_t tell32(platform::NativeFile& file, const wchar_t* context) {
    int64_t position = 0;
    check(file.tell(position), context);
    return as_32_bits(position, context);
}

uint32_t seek64(platform::NativeFile& file, uint32_t low, uint32_t high, const wchar_t* context) {
    // High 1 with low 0 gives 4294967296; the result below keeps only the low half, here 0,
    // without the range check of seek32.
    const auto position = static_cast<int64_t>((static_cast<uint64_t>(high) << 32) | low);
    int64_t now_at = 0;
    check(file.seek(position, now_at), context);
    return static_cast<uint32_t>(now_at);
}

uint64_t tell64(platform::NativeFile& file, const wchar_t* context) {
    int64_t position = 0;
    check(file.tell(position), context);
    return static_cast<uint64_t>(position);
}

uint32_t read(platform::NativeFile& file, void* buffer, uint32_t count, const wchar_t* context) {
    size_t done = 0;
    check(file.read(buffer, count, done), context);
    return static_cast<uint32_t>(done);
}

void write(platform::NativeFile& file, const void* buffer, uint32_t count, const wchar_t* context) {
    check(file.write(buffer, count), context);
}

} // namespace disk_file
