// A library that exports HvLoad and HvCreateObject but not HvUnload.

#include "TestPluginKit.h"

bool HvLoad(IHvUnknown*, const wchar_t*, wchar_t*, int32_t) {
    return true;
}
IHvUnknown* HvCreateObject(HvRegistration*) {
    return nullptr;
}
