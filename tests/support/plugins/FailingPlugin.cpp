// A plug-in whose HvLoad registers a type and then refuses to load, with a
// text of its own.

#include "TestPluginKit.h"

bool HvLoad(IHvUnknown* host, const wchar_t*, wchar_t* error_text, int32_t capacity) {
    if (IHvRegister* reg = test_plugin::ask_host<IHvRegister>(host, test_plugin::own_register)) {
        reg->Register(9, HvFileToPSTypeName);
        reg->Release();
    }
    test_plugin::copy_text(L"The press licence is missing.", error_text, capacity);
    return false;
}

IHvUnknown* HvCreateObject(HvRegistration*) {
    return nullptr;
}
void HvUnload() {}
