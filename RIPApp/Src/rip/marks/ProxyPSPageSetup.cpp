/*
 * Fans each interpreter call out to the held page setups in the order they were added, and turns
 * their answers into one.
 */
#include "rip/marks/ProxyPSPageSetup.h"

#include "foundation/HvObject.h"

void* ProxyPSPageSetup::find_interface(const char* const& name) {
    if (is_unknown_interface(name) || names_interface(name, IHvPSPageSetup::interface_name))
        return static_cast<IHvPSPageSetup*>(this);
    return nullptr;
}

void ProxyPSPageSetup::PreparePage(int32_t a, int32_t b, int32_t c, int32_t d) {
    for (const auto& page_setup : page_setups_)
        page_setup->PreparePage(a, b, c, d);
}

bool ProxyPSPageSetup::AddPageMarks(IHvPSPageDevice* page_device, IHvPSPrinterTypeInfo* type_info,
                                    int32_t value, bool reset, bool result, IHvUnknown* sink) {
    // Each page setup gets the caller's result, not the answer of the one before; with result
    // false they all run and the answer is false.
    for (const auto& page_setup : page_setups_) {
        if (!page_setup->AddPageMarks(page_device, type_info, value, reset, result, sink) && result)
            return false;
    }
    return result;
}

// Null is ignored, so the loops can call the entries unchecked.
void ProxyPSPageSetup::add(IHvPSPageSetup* page_setup) {
    if (page_setup != nullptr)
        page_setups_.emplace_back(page_setup);
}

void ProxyPSPageSetup::clear() {
    page_setups_.clear();
}
