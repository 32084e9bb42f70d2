/*
 * Answers queries for the page device by interface name, giving the same pointer for both names it
 * knows.
 */
#include "DrawnPageDevice.h"

#include "PluginKit.h"

namespace gs_rip {

void* DrawnPageDevice::QueryInterface(const char* const& name) {
    if (!plugin_kit::same_name(name, "IHvUnknown") &&
        !plugin_kit::same_name(name, IHvPSPageDevice::interface_name_text))
        return nullptr;
    // Counts the reference handed to the caller; an unknown name has returned null without taking
    // one.
    AddRef();
    return static_cast<IHvPSPageDevice*>(this);
}

} // namespace gs_rip
