/*
 * Builds names from zero-padded numbers; longer numbers widen the name, uncut.
 */
#include "hvf/HVFFormat.h"

#include <fmt/printf.h>
#include <fmt/xchar.h>

std::wstring intermediate_file_name(int32_t job_id, int32_t page_number, const wchar_t* extension) {
    return fmt::sprintf(L"%8.8d %3.3d", job_id, page_number) + extension;
}
