// Plug-ins that register an interpreter type but make no interpreter: built
// plain, the library creates no object for the registration; built with
// FACELESS, it creates an object that lacks the interpreter's interface.

#include "TestPluginKit.h"

namespace {

const char interpreter_type[] = "PostScriptRIPType";

} // namespace

bool HvLoad(IHvUnknown* host, const wchar_t*, wchar_t*, int32_t) {
    IHvRegister* reg = test_plugin::ask_host<IHvRegister>(host, test_plugin::own_register);
    if (reg == nullptr)
        return false;
    reg->Register(0, interpreter_type);
    reg->Release();
    return true;
}

IHvUnknown* HvCreateObject(HvRegistration*) {
#ifdef FACELESS
    return new test_plugin::Object<IHvUnknown>();
#else
    return nullptr;
#endif
}

void HvUnload() {}
