/*
 * Defines the single flag behind the inline slot functions, free at start.
 */
#include "colour/DeviceLinkSlot.h"

std::atomic<int32_t> rip_busy_flag{0};
