#include "engine/PSFrameArea.h"

#include "rip/PSEnvironment.h"
#include "rip/raster/FrameBuffer.h"

#include <cstddef>

std::shared_ptr<FrameBuffer> take_ps_frame_area() {
    if (g_ps_environment == nullptr)
        return {};
    StdPSMemory& memory = g_ps_environment->memory();
    uint8_t* area = memory.get_frame_area();
    if (area == nullptr)
        return {};
    memory.set_frame_area_busy(true);
    // The environment is looked up again on return: shut-down may have ended it.
    return std::make_shared<FrameBuffer>(
        area, static_cast<size_t>(memory.get_requested_frame_size()), [] {
            if (g_ps_environment != nullptr)
                g_ps_environment->memory().set_frame_area_busy(false);
        });
}
