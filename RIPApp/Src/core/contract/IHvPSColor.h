#pragma once
// A job's colour set-up: the interpreter prepares it per page device and then
// has runs of pixels converted in place. Implemented by the server.

#include "foundation/IHvUnknown.h"

#include <cstdint>

class IHvPSPageDevice;

class IHvPSColor : public IHvUnknown {
public:
    static constexpr char interface_name_text[] = "IHvPSColor";
    static constexpr const char* interface_name = interface_name_text;

    // True when the conversions that follow change the pixels.
    virtual bool SetUp(IHvPSPageDevice* page_device) = 0;
    virtual void ConvertInterleaved16(int32_t count, int32_t, int32_t maximum,
                                      uint16_t* pixels) = 0;
    virtual void ConvertInterleaved8(int32_t count, int32_t, uint8_t* pixels) = 0;
    virtual void ConvertPlanar16(int32_t count, int32_t, int32_t maximum, uint16_t* cyan,
                                 uint16_t* magenta, uint16_t* yellow, uint16_t* black) = 0;
    virtual void ConvertPlanar8(int32_t count, int32_t, uint8_t* cyan, uint8_t* magenta,
                                uint8_t* yellow, uint8_t* black) = 0;

protected:
    ~IHvPSColor() = default;
};
