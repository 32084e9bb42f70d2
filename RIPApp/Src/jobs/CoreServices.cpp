#include "jobs/CoreServices_private.h"

#include "core/CoreLog.h"
#include "core/HalvionPrefs.h"
#include "core/RandomSource.h"
#include "core/WinHVPrefImp.h"
#include "foundation/ProgramPaths.h"
#include "foundation/osl_exception.h"

namespace {

// The preferences' storage once they are initialised; null before (tools and
// tests that read records without them take the program folder's defaults).
WinHVPrefImp* preference_storage() {
    if (the_prefs == nullptr)
        return nullptr;
    try {
        return &the_prefs->hv_storage();
    } catch (const osl_logic_error&) {
        return nullptr;
    }
}

} // namespace

std::wstring configuration_folder() {
    if (WinHVPrefImp* storage = preference_storage())
        return storage->resolve_relative(L"Configuration");
    std::wstring path;
    get_program_relative_path(path, L"Configuration");
    return path;
}

std::wstring job_archive_folder() {
    if (preference_storage() != nullptr) {
        try {
            return the_prefs->get_archive_folder(true);
        } catch (const osl_exception&) {
            // A folder that cannot be made must not cost the record it is read
            // for: the record keeps the path, the archive writer reports it.
            return the_prefs->get_archive_folder(false);
        }
    }
    std::wstring path;
    get_program_relative_path(
        path, WinHVPrefImp::folder_preferences[WinHVPrefImp::archive].default_value);
    return path;
}

void log_system_error(const std::wstring& text) {
    log_error_line(text);
}

void fill_random(std::span<uint8_t> bytes) {
    random_source().fill(bytes);
}
