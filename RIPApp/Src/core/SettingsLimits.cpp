#include "core/SettingsLimits.h"

#include "foundation/osl_exception.h"

namespace {

// Constant-initialised, so it is null before any library's start-up code
// sets it, whatever the order of that code.
SettingsLimiter settings_limiter = nullptr;

} // namespace

void set_settings_limiter(SettingsLimiter limiter) {
    settings_limiter = limiter;
}

void limit_settings(JobSettings& settings, const SettingsLimits& limits) {
    if (settings_limiter == nullptr)
        throw osl_logic_error(L"limit_settings: no job model to restrict settings.");
    settings_limiter(settings, limits);
}
