#pragma once
// Where a printed page goes: written first under a dot name in the output
// folder (out of a viewer's way until it is whole), then moved to the first
// free name of the job's page, "Job 00000012 page 001.tif", then " (2)",
// " (3)", ... for further copies; never over an existing file.

#include <cstdint>
#include <string>

namespace virtual_press {

std::wstring temporary_page_path(const std::wstring& folder, int32_t job_id, int32_t page_number);

// Moves the finished file; its new path. Throws std::runtime_error with the
// reason when it cannot be moved.
std::wstring file_page(const std::wstring& temporary, const std::wstring& folder, int32_t job_id,
                       int32_t page_number);

} // namespace virtual_press
