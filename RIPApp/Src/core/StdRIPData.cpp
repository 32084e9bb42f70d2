/*
 * Stores a job's kind behind a version word and restricts its settings to the limits its input
 * type names.
 */
#include "core/StdRIPData.h"

#include "core/RIPType.h"
#include "core/SettingsLimits.h"
#include "foundation/ArchiveValues.h"

void StdRIPData::ReadSettings(IHvArchive& archive) {
    int32_t version;
    // The version is read only to get past it to the kind.
    archive >> version >> kind_;
}

void StdRIPData::WriteSettings(IHvArchive& archive) {
    archive << int32_t(1) << kind_;
}

void StdRIPData::LimitSettings(JobSettings& settings) {
    limit_settings(settings, get_type()->common_limits());
}
