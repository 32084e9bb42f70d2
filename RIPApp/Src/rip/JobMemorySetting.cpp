/*
 * Reads one registry value and turns megabytes into bytes, or returns nothing when it is
 * unreadable or too small.
 */
#include "rip/JobMemorySetting.h"

#include "core/CoreLog.h"
#include "core/WinPrefImp.h"
#include "foundation/CKey.h"

#include <fmt/xchar.h>

std::optional<uint64_t> read_job_memory_setting() {
    int32_t megabytes = 0;
    try {
        // The server's settings key, where the preferences live too.
        CKey settings;
        settings.open(platform::HKEY_LOCAL_MACHINE, WinPrefImp::settings_key);
        if (!settings.get_value(L"PostScriptJobMemory", megabytes))
            return std::nullopt;
    } catch (...) {
        return std::nullopt;
    }
    if (megabytes < least_job_memory_mb) {
        log_error_line(fmt::format(
            L"PostScriptJobMemory {} is below {} MB; the interpreter keeps its own bound.",
            megabytes, least_job_memory_mb));
        return std::nullopt;
    }
    // Widened before the shift, since 4096 MB is already 4294967296 bytes, too many for 32 bits.
    return uint64_t(megabytes) << 20;
}
