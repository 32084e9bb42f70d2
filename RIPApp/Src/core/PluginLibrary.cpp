/*
 * Takes a plug-in library from opening to closing. The constructor opens it, looks up the three
 * exports and hands over to call_load, which takes a host reference and runs the plug-in's load
 * function; a failure after opening closes the library again and is rethrown. create_object
 * answers null once unload has begun, because unload clears the export pointers before it calls
 * into the plug-in for the last time.
 */
#include "core/PluginLibrary.h"

#include "core/AppObject.h"
#include "foundation/TextCatalogue.h"
#include "foundation/osl_exception.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

constexpr uint32_t text_missing_export = 0x70007;
constexpr uint32_t text_load_failed = 0x70008;
constexpr uint32_t text_cannot_load = 0x70009;

template <class F>
F find_export(const platform::DynamicLibrary& library, const char* name) {
    return reinterpret_cast<F>(library.symbol(name));
}

} // namespace

PluginLibrary::PluginLibrary(const std::wstring& path, AppObject& host,
                             const std::wstring& language) {
    if (!library_.open(path))
        throw osl_runtime_error(
            format_text2(text_cannot_load, path, std::to_wstring(library_.error())));
    path_ = path;
    try {
        load_ = find_export<HvLoadFunction>(library_, HvLoadExportName);
        create_object_ = find_export<HvCreateObjectFunction>(library_, HvCreateObjectExportName);
        unload_ = find_export<HvUnloadFunction>(library_, HvUnloadExportName);
        if (!load_ || !create_object_ || !unload_)
            throw osl_runtime_error(get_text(text_missing_export));
        call_load(host, language);
    } catch (...) {
        // A constructor that throws gets no destructor call, so unload would never run for this
        // object; the code is closed here instead.
        library_.close();
        throw;
    }
}

void PluginLibrary::call_load(AppObject& host, const std::wstring& language) {
    // This reference is kept as long as the plug-in: released below when loading fails, otherwise
    // in unload.
    host_ = static_cast<IHvUnknown*>(host.QueryInterface(IHvUnknown::interface_name));
    host.set_current_library(this);

    // Starts zeroed, so a plug-in that fails without writing a text leaves an empty one and gets
    // the catalogue text.
    std::array<wchar_t, HvLoadErrorCapacity> error{};
    bool loaded = false;
    try {
        loaded = load_(host_, language.c_str(), error.data(), HvLoadErrorCapacity);
    } catch (...) {
        // An exception counts as a failed load, so the host's current library is still reset
        // below.
        loaded = false;
    }
    // Registrations are valid only during the library's own HvLoad.
    host.set_current_library(nullptr);
    if (loaded)
        return;

    if (host_ != nullptr)
        std::exchange(host_, nullptr)->Release();
    // The plug-in may have filled the whole buffer; read no further than it.
    error.back() = L'\0';
    std::wstring text(error.data());
    if (text.empty())
        text = get_text(text_load_failed);
    throw osl_runtime_error(std::move(text));
}

PluginLibrary::~PluginLibrary() {
    try {
        unload();
    } catch (...) {
        // A destructor never throws; unload has already freed the code.
    }
}

IHvUnknown* PluginLibrary::create_object(HvRegistration& registration) const {
    if (create_object_ == nullptr || !library_.is_open())
        return nullptr;
    try {
        return create_object_(&registration);
    } catch (...) {
        return nullptr;
    }
}

void PluginLibrary::unload() {
    if (!library_.is_open())
        return;
    // Locals are destroyed in reverse order, so the host is released first and the code closed
    // last, even when the plug-in's function throws.
    struct CodeUnloader {
        platform::DynamicLibrary& library;
        ~CodeUnloader() { library.close(); }
    } code_unloader{library_};

    HvUnloadFunction unload = std::exchange(unload_, nullptr);
    create_object_ = nullptr;
    load_ = nullptr;
    IHvUnknown* host = std::exchange(host_, nullptr);
    struct HostReleaser {
        IHvUnknown* host;
        ~HostReleaser() {
            if (host != nullptr)
                host->Release();
        }
    } host_releaser{host};

    path_.clear();
    if (unload != nullptr)
        unload();
}
