/*
 * Answers interface queries by name and takes the type name from the owning type, which must
 * outlive the data.
 */
#include "core/HvRIPData.h"

#include "core/RIPType.h"
#include "foundation/HvObject.h"

void* HvRIPData::find_interface(const char* const& name) {
    if (is_unknown_interface(name) || names_interface(name, IHvRIPData::interface_name))
        return static_cast<IHvRIPData*>(this);
    return nullptr;
}

const wchar_t* HvRIPData::GetTypeName() {
    return type_->name().c_str();
}
