/*
 * Rejects null names, then passes the move to the platform layer and returns its error code.
 */
#include "core/HvFileServices.h"

#include "platform/FileOps.h"
#include "platform/Win32Error.h"

uint32_t HvFileServices::MoveFile(const wchar_t* from, const wchar_t* to) {
    if (from == nullptr || to == nullptr)
        return platform::ERROR_INVALID_PARAMETER;
    return platform::move_file(from, to);
}
