/*
 * Wraps the input-method kinds that plug-ins offer and keeps the wrappers in one process-wide map
 * by name. Loading makes an object from each registration it finds and registers a wrapper for it;
 * a deleted wrapper takes its own entry out of the map. An input method made from a type keeps a
 * plain pointer to it, so the types must be unloaded last.
 */
#include "jobinput/InputMethodType.h"

#include "core/HalvionPrefs.h"
#include "core/PluginRegistry.h"
#include "foundation/MemArchive.h"
#include "foundation/osl_exception.h"
#include "jobinput/InputMethod.h"
#include "jobs/JobDefaults.h"
#include "jobs/JobSettings.h"

#include <exception>
#include <map>

namespace {

// Ordered by wide-string comparison, code unit by code unit.
std::map<std::wstring, InputMethodType*>& registry() {
    // Constructed at the first call, so the map exists for whichever caller comes first.
    static std::map<std::wstring, InputMethodType*> types;
    return types;
}

} // namespace

InputMethodType::InputMethodType(InterfacePtr<IHvInputMethodType> type) : type_(std::move(type)) {
    // A null name leaves name_ empty, and the empty text then serves as the key like any other.
    if (const wchar_t* name = type_->GetName())
        name_ = name;
}

InputMethodType::~InputMethodType() {
    auto& types = registry();
    // A type refused for a taken name must not take the holder's entry along.
    if (const auto found = types.find(name_); found != types.end() && found->second == this)
        types.erase(found);
}

int32_t InputMethodType::get_feature(int32_t id) const {
    return type_->GetFeature(id);
}

std::wstring InputMethodType::get_kind_word() const {
    // A type without the spooler feature is called a hot folder, even if it does not watch a
    // folder.
    return has_feature(IHvInputMethodType::feature_spooler) ? L"Spooler" : L"Hot Folder";
}

std::vector<uint8_t> InputMethodType::get_default_settings() {
    MemArchive written;
    type_->GetDefaultSettings(written);
    MemArchive::Block block;
    uint32_t length = 0;
    // These bytes have the same form as the block in a stored record, so a new input method and a
    // reloaded one connect in the same way.
    written.detach(block, length);
    return std::vector<uint8_t>(block.get(), block.get() + length);
}

InputMethod* InputMethodType::create_input_method() {
    JobSettings settings;
    if (the_prefs != nullptr)
        apply_job_defaults(*the_prefs, settings, nullptr);
    return new InputMethod(*this, settings, get_default_settings());
}

IHvInputMethod* InputMethodType::create_instance(IHvJobSubmission* submission, IHvPrinter* printer,
                                                 IHvPPDInfo* ppd, IHvArchive& settings) {
    return type_->CreateInputMethod(submission, printer, ppd, settings);
}

bool register_input_method_type(InputMethodType* type) {
    // emplace leaves an existing entry untouched, so the first type keeps the name. After false
    // the caller's pointer is dangling.
    if (!registry().emplace(type->get_name(), type).second) {
        delete type;
        return false;
    }
    return true;
}

void load_input_method_types() {
    std::vector<HvRegistration> registrations;
    registrations.reserve(10);
    PluginRegistry::instance().find_type(HvInputMethodTypeName, registrations);
    for (HvRegistration& registration : registrations) {
        // The try stands inside the loop so that one failing plug-in does not keep the remaining
        // ones from loading.
        try {
            InterfacePtr<IHvInputMethodType> type =
                create_plugin_object<IHvInputMethodType>(registration);
            if (type)
                register_input_method_type(new InputMethodType(std::move(type)));
        } catch (const osl_exception&) {
        } catch (const std::exception&) {
        }
    }
}

void unload_input_method_types() {
    auto& types = registry();
    // The destructor erases the entry, so the first one is fetched anew each round; an iterator
    // kept across the delete would be invalid.
    while (!types.empty())
        delete types.begin()->second;
}

std::vector<std::wstring> get_input_method_type_names() {
    std::vector<std::wstring> names;
    for (const auto& entry : registry())
        names.push_back(entry.first);
    return names;
}

InputMethodType* find_input_method_type(const std::wstring& name) {
    const auto& types = registry();
    // The match is exact, case included, unlike the comparison of input method names in the list.
    const auto found = types.find(name);
    return found != types.end() ? found->second : nullptr;
}
