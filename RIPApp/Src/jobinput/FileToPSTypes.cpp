// Loading and unloading the converter input types.

#include "jobinput/FileToPSType.h"

#include "core/CoreParts.h"
#include "core/PluginRegistry.h"
#include "core/RIPTypeRegistry.h"
#include "core/contract/HvRegistration.h"
#include "foundation/osl_exception.h"

#include <exception>
#include <memory>
#include <vector>

void load_file_to_ps_types() {
    std::vector<HvRegistration> registrations;
    PluginRegistry::instance().find_type(HvFileToPSTypeName, registrations);
    for (HvRegistration& registration : registrations) {
        if (registration.owner == nullptr)
            continue;
        // A failure to create the object ends the loading.
        InterfacePtr<IHvUnknown> created(registration.owner->create_object(registration), false);
        if (!created)
            continue;
        try {
            InterfacePtr<IHvFileToPSType> face = created.query<IHvFileToPSType>();
            if (!face)
                continue;
            auto type = std::make_unique<FileToPSType>(face.get());
            // A second type of a name stays out and is deleted here, which
            // leaves the first one's entry alone: a type's destructor removes
            // only an entry that is its own.
            if (register_rip_type(type->name(), type.get()))
                (void)type.release();
        } catch (const osl_exception&) {
            // A converter that fails while it is registered is passed over.
        } catch (const std::exception&) {
        }
    }
}

void unload_file_to_ps_types() {
    RIPTypeRegistry& registry = rip_type_registry();
    while (!registry.empty()) {
        RIPType* type = registry.begin()->second;
        const std::wstring name = registry.begin()->first;
        delete type;
        // A type whose destructor left its entry (it was entered under
        // another name) must not stop the loop.
        if (auto entry = registry.find(name); entry != registry.end() && entry->second == type)
            registry.erase(entry);
    }
    registry.clear();
}

void install_converter_parts(CoreParts& parts) {
    parts.load_file_to_ps_types = load_file_to_ps_types;
    parts.unload_file_to_ps_types = unload_file_to_ps_types;
}
