#pragma once
// PluginLibrary: one loaded plug-in library with its three exports and the
// reference it holds on its host object.
//
// The constructor either yields a fully loaded plug-in (its HvLoad answered
// true) or throws with the library unloaded again. unload ends the plug-in:
// HvUnload, release of the host reference, unloading of the code. Loading,
// object creation and unloading run on the user-interface thread only.

#include "core/contract/HvRegistration.h"
#include "platform/DynamicLibrary.h"

#include <string>

class AppObject;

class PluginLibrary {
public:
    // Loads the library at path and runs its HvLoad with host and language.
    // Raises osl_runtime_error: catalogue text 0x70009 when it cannot be
    // loaded, 0x70007 when an export is missing, or the plug-in's own text
    // when HvLoad fails (0x70008 when it left none).
    PluginLibrary(const std::wstring& path, AppObject& host, const std::wstring& language);
    // Unloads what unload has not.
    ~PluginLibrary();
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    const std::wstring& get_path() const { return path_; }
    bool is_loaded() const { return library_.is_open(); }

    // The library's HvCreateObject for one of its registrations: a new object
    // with one reference for the caller, or null. A plug-in that throws
    // yields null.
    IHvUnknown* create_object(HvRegistration& registration) const;

    // HvUnload, then the host reference is released and the code unloaded;
    // the unloading happens even when an earlier step throws. Once only.
    void unload();

private:
    void call_load(AppObject& host, const std::wstring& language);

    platform::DynamicLibrary library_;
    std::wstring path_;
    HvLoadFunction load_ = nullptr;
    HvCreateObjectFunction create_object_ = nullptr;
    HvUnloadFunction unload_ = nullptr;
    IHvUnknown* host_ = nullptr;
};
