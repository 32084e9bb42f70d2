#pragma once
// Memory a plug-in takes from its host; what it does not give back is freed
// when its host object goes. Implemented by the server. One host object's
// memory is used by one thread at a time.

#include "foundation/IHvUnknown.h"

#include <cstdint>

class IHvMemory : public IHvUnknown {
public:
    static constexpr char interface_name_text[] = "IHvMemory";
    static constexpr const char* interface_name = interface_name_text;

    // A new block of size bytes, or null.
    virtual void* Allocate(int32_t size) = 0;
    // Frees a block Allocate returned; any other pointer is ignored.
    virtual void Free(void* block) = 0;
    // Keep their places: the first two answer 0, the last two do nothing.
    virtual int32_t Reserved1(int32_t) = 0;
    virtual int32_t Reserved2(int32_t) = 0;
    virtual void Reserved3(int32_t) = 0;
    virtual void Reserved4(int32_t) = 0;

protected:
    ~IHvMemory() = default;
};
