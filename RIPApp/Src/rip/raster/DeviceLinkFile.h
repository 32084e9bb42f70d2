#pragma once
// Reading the device-link file a raster stage converts through. Any thread;
// the link read belongs to the caller.

#include <memory>
#include <string>

class iccDeviceLink;

// The device link of the file a path names, or a bare profile name as job
// settings give it (found in the colour folders, device links first), whose
// transform takes input_channels and gives the four of CMYK, so that a stage
// can run it over its pixels without reading or writing past them.
// osl_runtime_error with catalogue text 182 when the file cannot be opened
// as a profile, 183 when it is no complete device link or its transform has
// other channel counts.
std::unique_ptr<iccDeviceLink> read_device_link(const std::wstring& name_or_path,
                                                int input_channels);
