/*
 * Makes plug-in host objects as HvObject<AppObject>, through one factory built on the first call
 * to instance.
 */
#include "core/AppObjConstructor.h"

#include "core/AppObject.h"
#include "foundation/HvObject.h"

AppObject* RIPAppObjConstructor::create(RegistrationTable& table, const std::wstring& data_folder) {
    return new HvObject<AppObject>(table, data_folder);
}

RIPAppObjConstructor& RIPAppObjConstructor::instance() {
    static RIPAppObjConstructor constructor;
    return constructor;
}
