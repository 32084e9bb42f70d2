#include "jobs/CoreServices_private.h"

#include "core/CoreLog.h"
#include "foundation/ProgramPaths.h"
#include "foundation/osl_exception.h"

#include <openssl/rand.h>

#include <climits>

std::wstring configuration_folder() {
    std::wstring path;
    get_program_relative_path(path, L"Configuration");
    return path;
}

std::wstring job_archive_folder() {
    std::wstring path;
    get_program_relative_path(path, L"Archived Jobs");
    return path;
}

void log_system_error(const std::wstring& text) { log_error_line(text); }

void fill_random(std::span<uint8_t> bytes) {
    if (bytes.size() > INT_MAX || RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1)
        throw osl_runtime_error(L"No random bytes can be had.");
}
