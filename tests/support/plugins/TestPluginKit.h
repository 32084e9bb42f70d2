#pragma once
// What our test plug-ins share: a reference-counted base that answers
// interface names by their text, as every plug-in must, and the plug-in's own
// copies of the names it asks the host for. Plug-ins include only the
// contract headers and this file.

#include "core/contract/HvPluginContract.h"

#include <atomic>
#include <cstring>

namespace test_plugin {

// This module's own copies of the interface names: never the server's
// constants, so the host must compare them by text.
inline const char* const own_unknown = "IHvUnknown";
inline const char* const own_register = "IHvRegister";
inline const char* const own_memory = "IHvMemory";
inline const char* const own_file_system = "IHvFileSystem";
inline const char* const own_sys_services = "IHvSysServices";
inline const char* const own_printer_info = "IHvPrinterInfo";

inline bool same_name(const char* const& asked, const char* name) {
    return asked != nullptr && std::strcmp(asked, name) == 0;
}

// Face is the object's one interface; "IHvUnknown" and the face's own name
// answer it, by text.
template <class Face>
class Object : public Face {
public:
    void* QueryInterface(const char* const& name) override {
        if (same_name(name, "IHvUnknown") || same_name(name, Face::interface_name_text)) {
            AddRef();
            return static_cast<Face*>(this);
        }
        return nullptr;
    }
    void AddRef() override { count_.fetch_add(1); }
    void Release() override {
        if (count_.fetch_sub(1) == 1)
            delete this;
    }

protected:
    virtual ~Object() = default;

private:
    std::atomic<int> count_{1};
};

// Asks the host for an interface by this module's own copy of its name.
template <class I>
I* ask_host(IHvUnknown* host, const char* const& own_name) {
    return static_cast<I*>(host->QueryInterface(own_name));
}

// Copies text into the buffer, cut to capacity - 1 characters.
inline void copy_text(const wchar_t* text, wchar_t* buffer, int32_t capacity) {
    if (buffer == nullptr || capacity <= 0)
        return;
    int32_t i = 0;
    for (; i < capacity - 1 && text[i] != L'\0'; ++i)
        buffer[i] = text[i];
    buffer[i] = L'\0';
}

} // namespace test_plugin
