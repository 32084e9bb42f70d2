/*
 * Holds the single definition of the slot flag, which starts free.
 */
#include "jobs/DeviceLinkSlot.h"

std::atomic<bool> rip_busy_flag{false};
