#pragma once
// Device values, 0..1 per channel.

#include "ColorCoord.h"

class DeviceCoord : public ColorCoord {
public:
    using ColorCoord::ColorCoord;
};
