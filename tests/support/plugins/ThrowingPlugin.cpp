// A plug-in whose HvLoad throws after registering a type.

#include "TestPluginKit.h"

#include <stdexcept>

bool HvLoad(IHvUnknown* host, const wchar_t*, wchar_t*, int32_t) {
    if (IHvRegister* reg = test_plugin::ask_host<IHvRegister>(host, test_plugin::own_register)) {
        reg->Register(7, HvPrinterTypeName);
        reg->Release();
    }
    throw std::runtime_error("no press found");
}

IHvUnknown* HvCreateObject(HvRegistration*) {
    return nullptr;
}
void HvUnload() {}
