#pragma once
// The interpreter's memory and raster buffer. Implemented by the server's
// PostScript environment; called on the processor's thread.

#include "foundation/IHvUnknown.h"

#include <cstdint>

class IHvPSMemory : public IHvUnknown {
public:
    static constexpr char interface_name_text[] = "IHvPSMemory";
    static constexpr const char* interface_name = interface_name_text;

    virtual void* Allocate(int32_t size) = 0;
    virtual void Free(void* block) = 0;
    // Answers whether the whole page is rendered as one frame.
    virtual bool AllocateRasterBuffer(int32_t line_bytes, int32_t band_lines,
                                      uint32_t frame_bytes) = 0;
    virtual int32_t GetBandAreaSize(int32_t, int32_t, int32_t, int32_t) = 0;
    virtual int32_t Reserved1(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) = 0;
    virtual void* GetRasterBuffer(int32_t) = 0;
    virtual void Reserved2() = 0;

protected:
    ~IHvPSMemory() = default;
};
