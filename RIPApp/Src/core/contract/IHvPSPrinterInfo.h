#pragma once
// One printer as the interpreter sees it. Implemented by the server.

#include "foundation/IHvUnknown.h"
#include "foundation/InterfacePtr.h"

#include <cstdint>

class IHvPSPrinterTypeInfo;

class IHvPSPrinterInfo : public IHvUnknown {
public:
    static constexpr char interface_name_text[] = "IHvPSPrinterInfo";
    static constexpr const char* interface_name = interface_name_text;

    virtual InterfacePtr<IHvPSPrinterTypeInfo> GetPrinterType() = 0;
    // The media loaded in an input slot; null outputs are skipped.
    virtual bool GetMediaInfo(int32_t slot, int32_t* page_size_index, bool* a, int32_t,
                              double* media_weight, bool* b, int32_t, char* media_class,
                              int32_t class_length, int32_t* c, bool* d) = 0;
    // The output bin's name, cut to length - 1 characters and terminated.
    virtual void GetOutputBin(int32_t index, char* name, int32_t length, int32_t* a, bool* b) = 0;
    // Whether the printer's plug-in instance can print both sides.
    virtual bool DoesDuplexing() = 0;

protected:
    ~IHvPSPrinterInfo() = default;
};
