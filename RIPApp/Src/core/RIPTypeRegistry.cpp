/*
 * Maps type names to unowned type pointers in one process-wide map, made on first use.
 */
#include "core/RIPTypeRegistry.h"

RIPTypeRegistry& rip_type_registry() {
    // Never destroyed: a type deleted by another static's destructor at exit
    // still finds it.
    static RIPTypeRegistry* const registry = new RIPTypeRegistry();
    return *registry;
}

bool register_rip_type(const std::wstring& name, RIPType* type) {
    // emplace leaves an existing entry as it is, so the first type to take a name keeps it.
    return rip_type_registry().emplace(name, type).second;
}

void unregister_rip_type(const std::wstring& name, const RIPType* type) {
    RIPTypeRegistry& registry = rip_type_registry();
    const auto entry = registry.find(name);
    // A type that failed to register under a taken name must not erase the holder's entry when it
    // is deleted.
    if (entry != registry.end() && entry->second == type)
        registry.erase(entry);
}

RIPType* find_rip_type(const std::wstring& name) {
    const RIPTypeRegistry& registry = rip_type_registry();
    const auto entry = registry.find(name);
    return entry != registry.end() ? entry->second : nullptr;
}
