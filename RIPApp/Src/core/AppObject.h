#pragma once
// AppObject: the host object of one plug-in library, made as
// HvObject<AppObject> by AppObjConstructor::create with one reference for its
// creator. Six faces, in this order: registration, memory, the data-folder
// file system, the system services, the file services and the process
// services; all share the one atomic count, and the last Release frees the
// memory blocks the plug-in kept.
//
// The loader holds a reference while the library is loaded; the plug-in
// holds whatever references it took itself.

#include "core/HvFileServices.h"
#include "core/HvFileSystem.h"
#include "core/HvMemory.h"
#include "core/HvProcessServices.h"
#include "core/HvRegister.h"
#include "core/HvSysServices.h"

#include <string>

class AppObject : public HvRegister,
                  public HvMemory,
                  public HvFileSystem,
                  public HvSysServices,
                  public HvFileServices,
                  public HvProcessServices {
public:
    AppObject(RegistrationTable& table, std::wstring data_folder)
        : HvRegister(table), HvFileSystem(std::move(data_folder)) {}

    // One set of IHvUnknown operations for all six faces.
    void* QueryInterface(const char* const& name) override = 0;
    void AddRef() override = 0;
    void Release() override = 0;

    // "IHvUnknown" (the server's own constant only) answers the registration
    // face; "IHvRegister", "IHvMemory", "IHvFileSystem", "IHvSysServices",
    // "IHvFileServices" and "IHvProcessServices" their faces.
    void* find_interface(const char* const& name);

protected:
    ~AppObject() override = default;
};
