#pragma once
// The separation profile of the separations stages: a device link from a spot
// colour's Lab values to the press's CMYK, read whole when the stage is set up.

#include "rip/raster/DeviceLinkFile.h"

#include <memory>
#include <string>

class iccDeviceLink;

// Throws osl_runtime_error with catalogue text 182 when the file cannot be
// opened as a profile, 183 when it is not a readable device link from Lab to
// CMYK.
inline std::unique_ptr<iccDeviceLink> read_separation_profile(const std::wstring& path) {
    constexpr int lab_channels = 3;
    return read_device_link(path, lab_channels);
}
