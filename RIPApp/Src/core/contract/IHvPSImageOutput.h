#pragma once
// Band and frame output of the rendered raster. Implemented by the server.

#include "foundation/IHvUnknown.h"

#include <cstdint>

class IHvPSPageDevice;

class IHvPSImageOutput : public IHvUnknown {
public:
    static constexpr char interface_name_text[] = "IHvPSImageOutput";
    static constexpr const char* interface_name = interface_name_text;

    // arrangement: 0 planar, 1 interleaved, 2 band-major.
    virtual bool BeginPage(IHvPSPageDevice* page_device, int32_t, int32_t colour_model,
                           bool frame_mode, int32_t arrangement, int32_t width, int32_t stride,
                           int32_t height) = 0;
    virtual void OutputData(int32_t, int32_t plane, int32_t first_line, int32_t line_count,
                            const uint8_t* data) = 0;
    virtual void EndPage() = 0;

protected:
    ~IHvPSImageOutput() = default;
};
