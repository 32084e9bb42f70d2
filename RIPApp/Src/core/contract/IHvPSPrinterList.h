#pragma once
// The printer types and printers as the interpreter sees them. Implemented by
// the server.

#include "foundation/IHvUnknown.h"
#include "foundation/InterfacePtr.h"

#include <cstdint>

class IHvPSPrinterInfo;
class IHvPSPrinterTypeInfo;

class IHvPSPrinterList : public IHvUnknown {
public:
    static constexpr char interface_name_text[] = "IHvPSPrinterList";
    static constexpr const char* interface_name = interface_name_text;

    virtual int32_t GetPrinterTypeCount() = 0;
    virtual InterfacePtr<IHvPSPrinterTypeInfo> GetPrinterType(int32_t index) = 0;
    virtual int32_t GetPrinterCount() = 0;
    virtual InterfacePtr<IHvPSPrinterInfo> GetPrinter(int32_t index) = 0;

protected:
    ~IHvPSPrinterList() = default;
};
