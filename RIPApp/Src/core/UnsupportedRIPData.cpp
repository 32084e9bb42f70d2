#include "core/UnsupportedRIPData.h"

#include "foundation/ArchiveValues.h"

void UnsupportedRIPData::ReadSettings(IHvArchive& archive) {
    StdRIPData::ReadSettings(archive);
    int32_t ignored;
    archive >> ignored;
}

void UnsupportedRIPData::WriteSettings(IHvArchive& archive) {
    StdRIPData::WriteSettings(archive);
    archive << int32_t(1);
}
