#pragma once
// One printer as the interpreter sees it: a view over a copy of the printer
// taken when the view was made, and the PPD of its type. Made for each
// request and owned by the receiver; one thread uses a view. Created as
// HvObject<RipPSPrinterInfo>.

#include "core/contract/IHvPPDInfo.h"
#include "core/contract/IHvPSPrinterInfo.h"
#include "foundation/InterfacePtr.h"
#include "rip/PSPrinterSource.h"

class IPrinterTypeAccess;

class RipPSPrinterInfo : public IHvPSPrinterInfo {
public:
    explicit RipPSPrinterInfo(PSPrinterCopy printer);
    virtual ~RipPSPrinterInfo();

    void* find_interface(const char* const& name);

    InterfacePtr<IHvPSPrinterTypeInfo> GetPrinterType() override;
    bool GetMediaInfo(int32_t slot, int32_t* page_size_index, bool* a, int32_t,
                      double* media_weight, bool* b, int32_t, char* media_class,
                      int32_t class_length, int32_t* c, bool* d) override;
    void GetOutputBin(int32_t index, char* name, int32_t length, int32_t* a, bool* b) override;
    bool DoesDuplexing() override;

private:
    // The printer's type, or null when it is not loaded; takes its PPD.
    IPrinterTypeAccess* take_type();

    PSPrinterCopy printer_;
    InterfacePtr<IHvPPDInfo> ppd_;
};
