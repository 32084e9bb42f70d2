#pragma once
// The printer types and printers as the interpreter sees them. The type
// names are taken once, when the object is made; the printers are read from
// the printer list on each call. Every view handed out is a new object whose
// reference belongs to the receiver. Called on the processor's stage thread.
// Created as HvObject<RipPSPrinterList>.

#include "core/contract/IHvPSPrinterList.h"
#include "rip/PSPrinterSource.h"

#include <memory>
#include <string>
#include <vector>

class RipPSPrinterList : public IHvPSPrinterList {
public:
    // The names of the printer types registered now, and the server's printers.
    RipPSPrinterList();
    RipPSPrinterList(std::vector<std::wstring> type_names,
                     std::shared_ptr<IPSPrinterSource> printers);
    virtual ~RipPSPrinterList();

    void* find_interface(const char* const& name);

    int32_t GetPrinterTypeCount() override;
    InterfacePtr<IHvPSPrinterTypeInfo> GetPrinterType(int32_t index) override;
    int32_t GetPrinterCount() override;
    InterfacePtr<IHvPSPrinterInfo> GetPrinter(int32_t index) override;

private:
    std::vector<std::wstring> type_names_;
    std::shared_ptr<IPSPrinterSource> printers_;
};
