#pragma once
// One printer as a plug-in sees it, the second face of the printer
// information object beside its IHvPPDInfo. Implemented by the server.
// Each text is cut to fit and the buffer's last character is always zero.

#include "foundation/IHvUnknown.h"

#include <cstdint>

class IHvPrinterInfo : public IHvUnknown {
public:
    static constexpr char interface_name_text[] = "IHvPrinterInfo";
    static constexpr const char* interface_name = interface_name_text;

    // The printer's name; empty for an unknown printer.
    virtual void GetPrinterName(wchar_t* buffer, int32_t capacity) = 0;
    // The name of the printer's type; empty for an unknown printer.
    virtual void GetPrinterTypeName(wchar_t* buffer, int32_t capacity) = 0;

protected:
    ~IHvPrinterInfo() = default;
};
