#pragma once
// One printer type as the interpreter sees it; sizes in inches. Implemented
// by the server.

#include "foundation/IHvUnknown.h"

#include <cstdint>

class IHvPSPrinterTypeInfo : public IHvUnknown {
public:
    static constexpr char interface_name_text[] = "IHvPSPrinterTypeInfo";
    static constexpr const char* interface_name = interface_name_text;

    virtual const char* GetDeviceName() = 0;
    virtual const char* GetProduct() = 0;
    virtual const char* GetProductTag() = 0;
    virtual int32_t GetResolutionCount() = 0;
    virtual void GetResolution(int32_t index, double* x, double* y) = 0;
    // Three places that answer the same count.
    virtual int32_t GetPageSizeCount() = 0;
    virtual int32_t GetPageSizeCount2() = 0;
    virtual int32_t GetPageSizeCount3() = 0;
    // Both answer their argument.
    virtual int32_t Identity1(int32_t value) = 0;
    virtual int32_t Identity2(int32_t value) = 0;
    // Null outputs are skipped.
    virtual void GetPageSizeInfo(int32_t index, double* width, double* height,
                                 double* imageable_width, double* imageable_height,
                                 double* left_margin, double* top_margin, bool* long_edge_feed,
                                 bool* reversed_feed, void* reserved) = 0;
    virtual void GetCustomPageSizeInfo(double width, double height, int32_t leading_edge,
                                       double* imageable_width, double* imageable_height,
                                       double* left_margin, double* top_margin,
                                       bool* long_edge_feed, bool* reversed_feed) = 0;
    virtual int32_t GetMediaClassCount() = 0;
    virtual const char* GetMediaClass(int32_t index) = 0;
    virtual bool HasCMYK() = 0;
    virtual bool HasGray() = 0;
    // Answers false.
    virtual bool Reserved1() = 0;
    virtual int32_t GetInputSlotCount() = 0;
    virtual int32_t GetOutputBinCount() = 0;
    // True when value is false.
    virtual bool Negate(bool value) = 0;

protected:
    ~IHvPSPrinterTypeInfo() = default;
};
