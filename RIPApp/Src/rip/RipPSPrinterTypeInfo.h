#pragma once
// One printer type as the interpreter sees it: a thin view over the type's
// PPD, with lengths in inches. Made for each request and owned by the
// receiver; one thread uses a view. Created as HvObject<RipPSPrinterTypeInfo>.

#include "core/contract/IHvPPDInfo.h"
#include "core/contract/IHvPSPrinterTypeInfo.h"
#include "foundation/InterfacePtr.h"
#include "jobs/PrinterTypeAccess.h"

#include <string>
#include <vector>

class RipPSPrinterTypeInfo : public IHvPSPrinterTypeInfo {
public:
    // The type stays loaded while the interpreter runs; it is not owned.
    explicit RipPSPrinterTypeInfo(IPrinterTypeAccess& type);
    virtual ~RipPSPrinterTypeInfo();

    void* find_interface(const char* const& name);

    const char* GetDeviceName() override;
    const char* GetProduct() override;
    const char* GetProductTag() override;
    int32_t GetResolutionCount() override;
    void GetResolution(int32_t index, double* x, double* y) override;
    int32_t GetPageSizeCount() override;
    int32_t GetPageSizeCount2() override;
    int32_t GetPageSizeCount3() override;
    int32_t Identity1(int32_t value) override;
    int32_t Identity2(int32_t value) override;
    void GetPageSizeInfo(int32_t index, double* width, double* height, double* imageable_width,
                         double* imageable_height, double* left_margin, double* top_margin,
                         bool* long_edge_feed, bool* reversed_feed, void* reserved) override;
    void GetCustomPageSizeInfo(double width, double height, int32_t leading_edge,
                               double* imageable_width, double* imageable_height,
                               double* left_margin, double* top_margin, bool* long_edge_feed,
                               bool* reversed_feed) override;
    int32_t GetMediaClassCount() override;
    const char* GetMediaClass(int32_t index) override;
    bool HasCMYK() override;
    bool HasGray() override;
    bool Reserved1() override;
    int32_t GetInputSlotCount() override;
    int32_t GetOutputBinCount() override;
    bool Negate(bool value) override;

private:
    void build_media_classes();

    IPrinterTypeAccess& type_;
    InterfacePtr<IHvPPDInfo> ppd_;
    std::vector<std::string> media_classes_;
};
