#pragma once
// The job's page device as a page was drawn with it: every value the host
// gave, and the /MediaPosition the job's PostScript left in the
// interpreter's page device (a tray's PPD code sets it), so that the host
// learns which tray the document asks for, and the page size the document
// set itself, which the page was placed from. A page drawn as separations also
// says so (its separations are requested) and names its colourants, a plane
// each in their order. Holds a reference to the host's page device;
// immutable once made; any thread.

#include "PluginKit.h"
#include "core/contract/IHvPSPageDevice.h"
#include "foundation/InterfacePtr.h"

#include <string>
#include <utility>
#include <vector>

namespace gs_rip {

class DrawnPageDevice final : public plugin_kit::Counted<IHvPSPageDevice> {
public:
    // colourants: the plates of a page drawn as separations; none for a
    // composite page.
    // document_size: the page size the document set itself, points; 0 0
    // when it set none.
    DrawnPageDevice(InterfacePtr<IHvPSPageDevice> base, int32_t media_position,
                    std::pair<double, double> document_size,
                    std::vector<std::string> colourants = {})
        : base_(std::move(base)), media_position_(media_position), document_size_(document_size),
          colourants_(std::move(colourants)) {}

    double GetPageWidth() override { return base_->GetPageWidth(); }
    double GetPageHeight() override { return base_->GetPageHeight(); }
    double GetMediaWeight() override { return base_->GetMediaWeight(); }
    const char* GetMediaClass() override { return base_->GetMediaClass(); }
    int32_t GetLeadingEdge() override { return base_->GetLeadingEdge(); }
    bool IsManualFeed() override { return base_->IsManualFeed(); }
    bool IsNoInputSlot() override { return base_->IsNoInputSlot(); }
    int32_t GetInputSlotIndex() override { return base_->GetInputSlotIndex(); }
    int32_t GetMediaPosition() override { return media_position_; }
    double GetResolutionX() override { return base_->GetResolutionX(); }
    double GetResolutionY() override { return base_->GetResolutionY(); }
    bool IsDuplex() override { return base_->IsDuplex(); }
    bool IsTumble() override { return base_->IsTumble(); }
    const char* GetDeviceName() override { return base_->GetDeviceName(); }
    const char* GetOutputBin() override { return base_->GetOutputBin(); }
    int32_t GetCopies() override { return base_->GetCopies(); }
    bool GetCollate() override { return base_->GetCollate(); }
    bool GetReverseOrder() override { return base_->GetReverseOrder(); }
    const char* GetProcessColorModel() override { return base_->GetProcessColorModel(); }
    bool GetValue20() override { return !colourants_.empty() || base_->GetValue20(); }
    int32_t GetList21Count() override { return base_->GetList21Count(); }
    const char* GetList21Item(int32_t index) override { return base_->GetList21Item(index); }
    int32_t GetSeparationCount() override {
        return colourants_.empty() ? base_->GetSeparationCount() : int32_t(colourants_.size());
    }
    const char* GetSeparationName(int32_t index) override {
        if (colourants_.empty())
            return base_->GetSeparationName(index);
        return index >= 0 && size_t(index) < colourants_.size() ? colourants_[size_t(index)].c_str()
                                                                : "";
    }
    int32_t GetValue25() override { return base_->GetValue25(); }
    const char* GetColorPath() override { return base_->GetColorPath(); }
    const char* GetColorTargetAdjustment() override { return base_->GetColorTargetAdjustment(); }
    const char* GetTargetProfile() override { return base_->GetTargetProfile(); }
    const char* GetValue29() override { return base_->GetValue29(); }
    const char* GetPaperProfile() override { return base_->GetPaperProfile(); }
    const char* GetCMYKSourceProfile() override { return base_->GetCMYKSourceProfile(); }
    const char* GetValue32() override { return base_->GetValue32(); }
    const char* GetColorTargetAdjustment2() override { return base_->GetColorTargetAdjustment2(); }
    const char* GetRGBSpaceKey() override { return base_->GetRGBSpaceKey(); }
    bool GetValue35() override { return base_->GetValue35(); }
    const char* GetRenderingIntent() override { return base_->GetRenderingIntent(); }
    bool IsPreSeparated() override { return base_->IsPreSeparated(); }
    bool GetValue38() override { return base_->GetValue38(); }
    bool GetValue39() override { return base_->GetValue39(); }
    bool GetValue40() override { return base_->GetValue40(); }
    int32_t GetAntiAliasingLevel() override { return base_->GetAntiAliasingLevel(); }
    int32_t GetValue42() override { return base_->GetValue42(); }
    bool GetValue43() override { return base_->GetValue43(); }
    bool GetValue44() override { return base_->GetValue44(); }
    bool GetRecombineSeparations() override { return base_->GetRecombineSeparations(); }
    bool GetValue46() override { return base_->GetValue46(); }
    const char* GetCMYKControlScale() override { return base_->GetCMYKControlScale(); }
    const char* GetGrayControlScale() override { return base_->GetGrayControlScale(); }
    bool GetPrintJobSlug() override { return base_->GetPrintJobSlug(); }
    int32_t GetJobSlugContents() override { return base_->GetJobSlugContents(); }
    int32_t GetPlacementCode() override { return base_->GetPlacementCode(); }
    bool GetApprovedColorSettings() override { return base_->GetApprovedColorSettings(); }
    int32_t GetRotation() override { return base_->GetRotation(); }
    int32_t GetMarkPosition() override { return base_->GetMarkPosition(); }
    bool GetValue55() override { return base_->GetValue55(); }
    bool GetValue56() override { return base_->GetValue56(); }
    int32_t GetStaple() override { return base_->GetStaple(); }
    const char* GetStaplePosition() override { return base_->GetStaplePosition(); }
    int32_t GetValue59() override { return base_->GetValue59(); }
    int32_t GetValue60() override { return base_->GetValue60(); }
    void GetPagePlacement(HvPagePlacement* placement) override {
        base_->GetPagePlacement(placement);
    }
    void GetDocumentPageSize(double* width, double* height) override {
        if (width != nullptr)
            *width = document_size_.first;
        if (height != nullptr)
            *height = document_size_.second;
    }

private:
    InterfacePtr<IHvPSPageDevice> base_;
    const int32_t media_position_;
    const std::pair<double, double> document_size_;
    const std::vector<std::string> colourants_;
};

} // namespace gs_rip
