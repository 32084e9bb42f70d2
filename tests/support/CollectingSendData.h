#pragma once
// The host's data face as a converter plug-in sees it, keeping every byte it
// is sent and how the sending ended.

#include "core/contract/HvPluginContract.h"
#include "foundation/HvObject.h"

#include <cstdlib>
#include <string>

namespace test_support {

class CollectingSendData : public IHvSendData {
public:
    std::string data;
    bool ended = false;
    bool cancelled = false;
    std::wstring aborted;

    void* find_interface(const char* const& name) {
        if (is_unknown_interface(name) || names_interface(name, IHvSendData::interface_name))
            return static_cast<IHvSendData*>(this);
        return nullptr;
    }
    int32_t AllocateBuffer(void** buffer, int32_t size) override {
        *buffer = std::malloc(size_t(size));
        return *buffer != nullptr ? send_ok : send_no_memory;
    }
    void FreeBuffer(void* buffer) override { std::free(buffer); }
    int32_t SendBuffer(void* buffer, int32_t length) override {
        data.append(static_cast<const char*>(buffer), size_t(length));
        std::free(buffer);
        return send_ok;
    }
    void EndData() override { ended = true; }
    void Cancel() override { cancelled = true; }
    void Abort(const wchar_t* text) override { aborted = text; }
};

} // namespace test_support
