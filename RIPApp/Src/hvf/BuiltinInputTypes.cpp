#include "hvf/BuiltinInputTypes.h"

#include "core/CoreParts.h"
#include "core/RIPTypeRegistry.h"
#include "core/UnsupportedRipType.h"
#include "hvf/HVFRIPType.h"
#include "jobs/JobArchiveProbe.h"

#include <memory>

namespace {

// A type enters the registry when made, and shut-down deletes what the
// registry holds; one whose name is taken already is not kept.
template <class Type>
RIPType* keep_registered(std::unique_ptr<Type> type, const wchar_t* name) {
    if (find_rip_type(name) == type.get())
        return type.release();
    return find_rip_type(name);
}

} // namespace

void install_builtin_input_types(CoreParts& parts) {
    parts.create_builtin_input_types = [] {
        keep_registered(std::make_unique<UnsupportedRipType>(opens_as_job_archive),
                        UnsupportedRipType::type_name);
        return keep_registered(std::make_unique<HVFRIPType>(), HVFRIPType::type_name);
    };
}
