#pragma once
// PostScript the host adds to each page (control scales, proof marks, the job
// slug). Implemented by the server.

#include "foundation/IHvUnknown.h"

#include <cstdint>

class IHvPSPageDevice;
class IHvPSPrinterTypeInfo;

class IHvPSPageSetup : public IHvUnknown {
public:
    static constexpr char interface_name_text[] = "IHvPSPageSetup";
    static constexpr const char* interface_name = interface_name_text;

    virtual void PreparePage(int32_t, int32_t, int32_t, int32_t) = 0;
    // sink is the interpreter's object that runs PostScript on the page.
    virtual bool AddPageMarks(IHvPSPageDevice* page_device, IHvPSPrinterTypeInfo* type_info,
                              int32_t, bool reset, bool result, IHvUnknown* sink) = 0;

protected:
    ~IHvPSPageSetup() = default;
};
