// A plug-in that asks the host for its interfaces by its own copies of the
// names and reports what it got as the value of its registration "OwnNames",
// registered twice with the same value and type name.

#include "TestPluginKit.h"

namespace {

using namespace test_plugin;

// Bits of the reported value.
constexpr int32_t got_register = 1;
constexpr int32_t unknown_was_null = 2;
constexpr int32_t got_memory = 4;
constexpr int32_t got_file_system = 8;
constexpr int32_t got_sys_services = 16;
constexpr int32_t printer_info_was_null = 32;

const char own_type_name[] = "OwnNames";

bool answers(IHvUnknown* host, const char* const& name) {
    IHvUnknown* face = ask_host<IHvUnknown>(host, name);
    if (face == nullptr)
        return false;
    face->Release();
    return true;
}

} // namespace

bool HvLoad(IHvUnknown* host, const wchar_t*, wchar_t*, int32_t) {
    IHvRegister* reg = ask_host<IHvRegister>(host, own_register);
    int32_t value = 0;
    if (reg != nullptr)
        value |= got_register;
    if (!answers(host, own_unknown))
        value |= unknown_was_null;
    if (answers(host, own_memory))
        value |= got_memory;
    if (answers(host, own_file_system))
        value |= got_file_system;
    if (answers(host, own_sys_services))
        value |= got_sys_services;
    if (!answers(host, own_printer_info))
        value |= printer_info_was_null;
    if (reg == nullptr)
        return false;
    reg->Register(value, own_type_name);
    reg->Register(value, own_type_name);
    reg->Release();
    return true;
}

// Answers an object for either registration; it only answers "IHvUnknown".
IHvUnknown* HvCreateObject(HvRegistration* registration) {
    if (registration == nullptr || !same_name(registration->type_name, own_type_name))
        return nullptr;
    return new Object<IHvUnknown>();
}

void HvUnload() {}
