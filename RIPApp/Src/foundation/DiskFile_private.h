#pragma once
// What FileRef and SysFile share: the create options of their open calls and
// the 32-bit face of a native file. Each function throws osl_sys_error with the
// caller's context code when the system fails.

#include "platform/NativeFile.h"

#include <cstdint>

namespace disk_file {

// Create options 0 to 4; any other throws osl_logic_error "illegal create
// options".
platform::Creation creation_from_option(int option);

// A position beyond 32 bits cannot be told through the 32-bit calls: it fails
// as an invalid parameter, as on Windows.
uint32_t seek32(platform::NativeFile& file, int32_t position, const wchar_t* context);
uint32_t tell32(platform::NativeFile& file, const wchar_t* context);
uint32_t seek64(platform::NativeFile& file, uint32_t low, uint32_t high, const wchar_t* context);
uint64_t tell64(platform::NativeFile& file, const wchar_t* context);
uint32_t read(platform::NativeFile& file, void* buffer, uint32_t count, const wchar_t* context);
void write(platform::NativeFile& file, const void* buffer, uint32_t count, const wchar_t* context);

} // namespace disk_file
