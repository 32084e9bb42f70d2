// A plug-in that loads and registers nothing.

#include "TestPluginKit.h"

bool HvLoad(IHvUnknown*, const wchar_t*, wchar_t*, int32_t) {
    return true;
}
IHvUnknown* HvCreateObject(HvRegistration*) {
    return nullptr;
}
void HvUnload() {}
