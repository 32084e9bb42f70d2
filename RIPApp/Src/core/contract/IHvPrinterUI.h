#pragma once
// A printer instance's own settings dialog. Implemented by printer plug-ins.

#include "core/contract/HvWindow.h"
#include "foundation/IHvUnknown.h"

#include <cstdint>

class IHvPrinterUI : public IHvUnknown {
public:
    static constexpr char interface_name_text[] = "IHvPrinterUI";
    static constexpr const char* interface_name = interface_name_text;

    virtual int32_t ShowSettingsDialog(HvWindow parent) = 0;

protected:
    ~IHvPrinterUI() = default;
};
