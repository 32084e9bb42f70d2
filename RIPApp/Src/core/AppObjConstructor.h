#pragma once
// The factory of plug-in host objects. The loader asks it for one host object
// per plug-in file, just before the library is loaded.

#include "core/RegistrationTable.h"

#include <string>

class AppObject;

class AppObjConstructor {
public:
    // A new host object whose registrations go into table and whose file
    // system is rooted at data_folder, with one reference for the caller.
    virtual AppObject* create(RegistrationTable& table, const std::wstring& data_folder) = 0;

protected:
    ~AppObjConstructor() = default;
};

// The server's own factory: HvObject<AppObject>.
class RIPAppObjConstructor final : public AppObjConstructor {
public:
    AppObject* create(RegistrationTable& table, const std::wstring& data_folder) override;

    // The process-wide instance.
    static RIPAppObjConstructor& instance();
};
