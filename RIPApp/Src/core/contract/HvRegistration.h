#pragma once
// The registration record and the three functions every plug-in library
// exports with C linkage.
//
// A plug-in registers each object type it offers during HvLoad through the
// host's IHvRegister face; the server keeps one HvRegistration per call and
// later hands a pointer to one of them back to HvCreateObject of the library
// that made it.

#include "foundation/IHvUnknown.h"

#include <cstdint>

// The server's record of a loaded library; opaque to plug-ins.
class PluginLibrary;

struct HvRegistration {
    // Chosen by the plug-in; tells its own object types apart.
    int32_t value;
    // The plug-in's own pointer as passed to IHvRegister::Register; the text
    // is not copied and must stay valid while the library is loaded.
    const char* type_name;
    // The library that registered it.
    PluginLibrary* owner;
};

// Registration type names: the kinds of objects a plug-in can offer.
inline constexpr char HvPostScriptRIPTypeName[] = "PostScriptRIPType";
inline constexpr char HvFileToPSTypeName[] = "FileToPSType";
inline constexpr char HvInputMethodTypeName[] = "InputMethodType";
inline constexpr char HvPrinterTypeName[] = "PrinterType";
// Declared; the server creates no object of it.
inline constexpr char HvScannerTypeName[] = "ScannerType";

// The capacity HvLoad's error buffer always has, in wide characters.
inline constexpr int32_t HvLoadErrorCapacity = 64;

// Exported from the library whatever its default symbol visibility.
#define HV_PLUGIN_EXPORT __attribute__((visibility("default")))

extern "C" {

// Called once, right after the library is loaded, on the user-interface
// thread. host stays valid until after HvUnload returns; language is never
// null. On false the plug-in leaves a terminated text of at most 63
// characters in error_text.
HV_PLUGIN_EXPORT bool HvLoad(IHvUnknown* host, const wchar_t* language, wchar_t* error_text,
                             int32_t capacity);

// A new object for one of the library's own registrations, with one
// reference for the caller; null when it cannot be made.
HV_PLUGIN_EXPORT IHvUnknown* HvCreateObject(HvRegistration* registration);

// Called once at shut-down, before the host object is released and the
// library unloaded.
HV_PLUGIN_EXPORT void HvUnload();
}

using HvLoadFunction = bool (*)(IHvUnknown*, const wchar_t*, wchar_t*, int32_t);
using HvCreateObjectFunction = IHvUnknown* (*)(HvRegistration*);
using HvUnloadFunction = void (*)();

// The export names, looked up exactly as written.
inline constexpr char HvLoadExportName[] = "HvLoad";
inline constexpr char HvCreateObjectExportName[] = "HvCreateObject";
inline constexpr char HvUnloadExportName[] = "HvUnload";

static_assert(sizeof(bool) == 1, "the contract's bool is one byte");
