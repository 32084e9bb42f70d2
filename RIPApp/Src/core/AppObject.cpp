/*
 * Maps an interface name to the matching face of the host object, or to null for a name it does
 * not know.
 */
#include "core/AppObject.h"

#include "foundation/HvObject.h"

void* AppObject::find_interface(const char* const& name) {
    // Each face is a separate base with its own address, so the cast to it must come before the
    // conversion to void*.
    if (is_unknown_interface(name) || names_interface(name, IHvRegister::interface_name))
        return static_cast<IHvRegister*>(this);
    if (names_interface(name, IHvMemory::interface_name))
        return static_cast<IHvMemory*>(this);
    if (names_interface(name, IHvFileSystem::interface_name))
        return static_cast<IHvFileSystem*>(this);
    if (names_interface(name, IHvSysServices::interface_name))
        return static_cast<IHvSysServices*>(this);
    if (names_interface(name, IHvFileServices::interface_name))
        return static_cast<IHvFileServices*>(this);
    if (names_interface(name, IHvProcessServices::interface_name))
        return static_cast<IHvProcessServices*>(this);
    return nullptr;
}
