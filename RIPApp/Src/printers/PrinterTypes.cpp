/*
 * Turns plug-in type objects into PrinterType objects and keeps them in one static map from device
 * name to owned pointer. Loading has two stages: registrations become type objects, then the
 * second overload filters these by model, wraps them and, once the map holds something, publishes
 * it through set_printer_type_registry. Lookups by name read the same map, directly or through the
 * Registry interface. Unloading withdraws the published registry before it deletes the types.
 */
#include "printers/PrinterTypes.h"

#include "core/PluginRegistry.h"
#include "core/contract/HvRegistration.h"
#include "foundation/TextCatalogue.h"
#include "foundation/osl_exception.h"
#include "printers/PrinterTypes_private.h"

#include <exception>
#include <map>
#include <memory>

namespace {

constexpr uint32_t no_printer_type_text = 498;
// The contract's buffers for the model strings.
constexpr int32_t model_capacity = 28;
constexpr int32_t second_capacity = 12;

class Registry final : public IPrinterTypeRegistry {
public:
    std::map<std::wstring, PrinterType*> types;

    IPrinterTypeAccess* find_printer_type(const std::wstring& name) override {
        return ::find_printer_type(name);
    }
    void list_printer_type_names(std::vector<std::wstring>& names) override {
        // Appends in the map's key order and does not clear names first.
        for (const auto& entry : types)
            names.push_back(entry.first);
    }
};

Registry& registry() {
    static Registry r;
    return r;
}

// The first model string, cut to its buffer whatever the plug-in wrote.
std::string model_of(IHvPrinterType& type) {
    char model[model_capacity] = {};
    char second[second_capacity] = {};
    type.GetModelStrings(model, model_capacity, second, second_capacity);
    model[model_capacity - 1] = '\0';
    return model;
}

bool is_accepted(IHvPrinterType& type, const std::string& model) {
    // An empty model accepts the type without a call to the plug-in; HvIgnoreExclusive is asked
    // before the model strings are read.
    return model.empty() || type.GetFeature(HvIgnoreExclusive) != 0 || model_of(type) == model;
}

void add_printer_type(const std::string& model, const InterfacePtr<IHvPrinterType>& type_object) {
    if (!type_object || !is_accepted(*type_object.get(), model))
        return;
    auto type = std::make_unique<PrinterType>(type_object);
    // When the name is taken, emplace inserts nothing and the unique_ptr deletes the duplicate.
    // Ownership passes to the map only after a successful insertion, so a throwing emplace leaks
    // nothing either.
    if (registry().types.emplace(type->get_device_name(), type.get()).second)
        type.release();
}

} // namespace

void load_printer_types(const std::string& model) {
    std::vector<HvRegistration> registrations;
    PluginRegistry::instance().find_type(HvPrinterTypeName, registrations);
    std::vector<InterfacePtr<IHvPrinterType>> type_objects;
    for (HvRegistration& registration : registrations) {
        // The try block is inside the loop, so one plug-in's failure does not stop the rest from
        // loading.
        try {
            type_objects.push_back(create_plugin_object<IHvPrinterType>(registration));
        } catch (const osl_exception&) {
        } catch (const std::exception&) {
        }
    }
    load_printer_types(model, type_objects);
}

void load_printer_types(const std::string& model,
                        const std::vector<InterfacePtr<IHvPrinterType>>& type_objects) {
    for (const InterfacePtr<IHvPrinterType>& type_object : type_objects) {
        try {
            add_printer_type(model, type_object);
        } catch (const osl_exception&) {
        } catch (const std::exception&) {
        }
    }
    if (registry().types.empty())
        throw osl_runtime_error(get_text(no_printer_type_text));
    set_printer_type_registry(&registry());
}

void unload_printer_types() {
    // Withdrawn first, so that the job model cannot reach a type while the map is being emptied.
    set_printer_type_registry(nullptr);
    auto& types = registry().types;
    // The loop erases nothing itself: it ends only if deleting a type also removes its entry,
    // which is the work of forget_printer_type.
    while (!types.empty())
        delete types.begin()->second;
}

PrinterType* find_printer_type(const std::wstring& device_name) {
    const auto& types = registry().types;
    const auto found = types.find(device_name);
    return found != types.end() ? found->second : nullptr;
}

void forget_printer_type(PrinterType& type) {
    auto& types = registry().types;
    const auto found = types.find(type.get_device_name());
    // The pointer is compared as well as the name, because a rejected duplicate has the same name
    // as the type that stayed.
    if (found != types.end() && found->second == &type)
        types.erase(found);
}
