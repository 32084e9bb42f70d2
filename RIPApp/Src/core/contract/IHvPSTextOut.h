#pragma once
// The interpreter's standard and error output. Implemented by the server.

#include "foundation/IHvUnknown.h"

#include <cstdint>

class IHvPSTextOut : public IHvUnknown {
public:
    static constexpr char interface_name_text[] = "IHvPSTextOut";
    static constexpr const char* interface_name = interface_name_text;

    virtual void WriteText(const char* text, int32_t length) = 0;
    virtual void WriteLog(const char* data, int32_t length) = 0;

protected:
    ~IHvPSTextOut() = default;
};
