/*
 * Loads the plug-in files of a folder one by one and keeps the libraries beside a shared table of
 * the object types they register. For each file, load_plugin_files makes a data folder and a host
 * object that is given the table; add_library then runs the load and cuts the table back when it
 * fails. find_type answers from that table. Its type names point into the libraries, so unload_all
 * clears the table before it ends them in load order.
 */
#include "core/PluginRegistry.h"

#include "core/AppObjConstructor.h"
#include "core/AppObject.h"
#include "foundation/FolderSpec.h"
#include "foundation/ProgramPaths.h"
#include "foundation/TextCatalogue.h"
#include "foundation/osl_exception.h"

#include <cstring>
#include <exception>

namespace {

constexpr uint32_t text_load_failed = 0x70008;
constexpr uint32_t text_report_line = 0x7000a;
constexpr uint32_t plugin_mac_type = 0x48765069; // 'HvPi'

std::wstring base_name_of(const std::wstring& file_name) {
    // Cuts at the last dot only: Ink.v2.hvp gives Ink.v2, and a name without a dot stays whole.
    const size_t dot = file_name.rfind(L'.');
    return dot == std::wstring::npos ? file_name : file_name.substr(0, dot);
}

// The plug-in files of a folder in listing order; none when the folder is
// missing or cannot be listed.
std::vector<std::wstring> list_plugin_files(const std::wstring& folder, FolderSpec& spec) {
    std::vector<std::wstring> names;
    if (!spec.set_string(folder))
        return names;
    try {
        spec.list(names, plugin_mac_type, L"hvp", list_skip_hidden);
    } catch (const osl_exception&) {
        // A listing that fails midway may have filled in some names; they are dropped, so the
        // folder counts as having none.
        names.clear();
    }
    return names;
}

} // namespace

PluginRegistry::PluginRegistry() {
    registrations_.reserve(10);
    libraries_.reserve(10);
}

PluginRegistry::~PluginRegistry() {
    unload_all();
}

PluginRegistry& PluginRegistry::instance() {
    static PluginRegistry registry;
    return registry;
}

bool PluginRegistry::load_folder(AppObjConstructor& factory, const std::wstring& language,
                                 std::vector<std::wstring>& errors) {
    std::wstring program;
    get_program_dir(program);
    return load_plugin_files(factory, program + L"/Plugins", language, errors);
}

bool PluginRegistry::load_plugin_files(AppObjConstructor& factory, const std::wstring& folder,
                                       const std::wstring& language,
                                       std::vector<std::wstring>& errors) {
    FolderSpec spec;
    bool any_loaded = false;
    // list_plugin_files also sets spec to the folder, which create_subfolder and file_path below
    // rely on.
    for (const std::wstring& name : list_plugin_files(folder, spec)) {
        try {
            const std::wstring base = base_name_of(name);
            FolderSpec data_folder;
            spec.create_subfolder(base + L"Data", data_folder);
            // This reference ends with the loop pass; a loaded library holds its own, taken in
            // call_load.
            InterfacePtr<AppObject> host(factory.create(registrations_, data_folder.get_path()),
                                         false);
            std::wstring error;
            if (add_library(spec.file_path(name), *host.get(), language, error))
                any_loaded = true;
            else
                errors.push_back(format_text2(text_report_line, base, error));
        } catch (const osl_exception&) {
        } catch (const std::exception&) {
        }
    }
    return any_loaded;
}

bool PluginRegistry::add_library(const std::wstring& path, AppObject& host,
                                 const std::wstring& language, std::wstring& error) {
    // The cut below relies on new entries going to the end of the table: with 3 before and 2 added
    // by a failing library, resizing to 3 drops just those two.
    const size_t registered_before = registrations_.size();
    try {
        libraries_.push_back(std::make_unique<PluginLibrary>(path, host, language));
        return true;
    } catch (const osl_runtime_error& e) {
        error = e.what();
    } catch (...) {
        error = get_text(text_load_failed);
    }
    // What the failed library registered names code that is gone.
    registrations_.resize(registered_before);
    return false;
}

void PluginRegistry::find_type(const char* const& type_name,
                               std::vector<HvRegistration>& out) const {
    out.clear();
    if (type_name == nullptr)
        return;
    // The copies in out still point at type names inside the libraries, so they must not be used
    // after unload_all.
    for (const HvRegistration& registration : registrations_)
        if (std::strcmp(registration.type_name, type_name) == 0)
            out.push_back(registration);
}

void PluginRegistry::unload_all() {
    // The type names point into the libraries' code.
    registrations_.clear();
    for (auto& library : libraries_) {
        try {
            library->unload();
        } catch (...) {
            // The library's code is unloaded even so; go on with the others.
        }
        library.reset();
    }
    libraries_.clear();
}
