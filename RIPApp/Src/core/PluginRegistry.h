#pragma once
// PluginRegistry: the plug-in libraries of the "Plugins" folder and the table
// of the object types they registered.
//
// Lifecycle: load_folder at start-up loads every library in listing order,
// each with a host object of its own and a data folder beside it; the type
// loaders then ask find_type for the registrations of one type name and
// create objects through the owning library; unload_all at shut-down, after
// every plug-in object has been released, ends the libraries in load order.
//
// A library whose load fails leaves no registration behind, and unload_all
// empties the table with the libraries, so no registration ever names a
// library that is not loaded or a type name inside unloaded code.
//
// Threads: everything here runs on the user-interface thread during start-up
// and shut-down, with no other server thread running; there is no lock.

#include "core/PluginLibrary.h"
#include "core/RegistrationTable.h"
#include "foundation/InterfacePtr.h"

#include <memory>
#include <string>
#include <vector>

class AppObjConstructor;
class AppObject;

class PluginRegistry {
public:
    PluginRegistry();
    // Unloads what is still loaded (program exit).
    ~PluginRegistry();
    PluginRegistry(const PluginRegistry&) = delete;
    PluginRegistry& operator=(const PluginRegistry&) = delete;

    // The process-wide registry.
    static PluginRegistry& instance();

    // Loads every plug-in of the program folder's "Plugins" folder; true when
    // at least one loaded. A missing folder, or one without plug-in files,
    // loads none.
    bool load_folder(AppObjConstructor& factory, const std::wstring& language,
                     std::vector<std::wstring>& errors);
    // The same for a given folder. Each library that fails adds one line
    // (catalogue text 0x7000a) to errors; a file whose data folder cannot be
    // made is skipped without one.
    bool load_plugin_files(AppObjConstructor& factory, const std::wstring& folder,
                           const std::wstring& language, std::vector<std::wstring>& errors);
    // Loads one library with its host object; on failure sets error and keeps
    // nothing of it.
    bool add_library(const std::wstring& path, AppObject& host, const std::wstring& language,
                     std::wstring& error);

    // Empties out and appends every registration whose type name has the same
    // text (with case), in table order.
    void find_type(const char* const& type_name, std::vector<HvRegistration>& out) const;

    // Unloads and deletes every library in load order, then empties the table.
    void unload_all();

    RegistrationTable& get_registrations() { return registrations_; }
    size_t library_count() const { return libraries_.size(); }

private:
    RegistrationTable registrations_;
    std::vector<std::unique_ptr<PluginLibrary>> libraries_;
};

// Creates an object for a registration through its owning library and asks it
// for interface I, as the type loaders do; the created reference is released.
// Empty when the library makes no object or the object lacks I.
template <class I>
InterfacePtr<I> create_plugin_object(HvRegistration& registration) {
    if (registration.owner == nullptr)
        return {};
    InterfacePtr<IHvUnknown> created(registration.owner->create_object(registration), false);
    return created.template query<I>();
}
