/*
 * Answers the page device interface with fixed values: the plain getters return constants, and the
 * two methods with pointer parameters write defaults or zeros through them. The class has no
 * fields of its own, so the getters can be called in any order and give the same answer each time.
 * raster_layout and job_prologue read a page device through this same interface, so the size,
 * resolution and colour model here must be values they can work with.
 */
#pragma once
// The interpreter's own page device: the values a job starts from before the
// host fills in the job's own. Immutable once made; any thread.

#include "PluginKit.h"
#include "core/contract/IHvPSPageDevice.h"

#include <atomic>
#include <string>

namespace gs_rip {

// The strings returned are literals that live as long as the program, so a caller may keep the
// pointers but must not free them or write to them.
class InterpreterPageDevice final : public plugin_kit::Counted<IHvPSPageDevice> {
public:
    InterpreterPageDevice() = default;

    // In points, as job_prologue divides by 72: 612 / 72 x 300 dpi gives 2550 pixels across, and
    // 792 gives 3300 down.
    double GetPageWidth() override { return 612; }
    double GetPageHeight() override { return 792; }
    double GetMediaWeight() override { return 0; }
    const char* GetMediaClass() override { return ""; }
    int32_t GetLeadingEdge() override { return 0; }
    bool IsManualFeed() override { return false; }
    bool IsNoInputSlot() override { return true; }
    // Goes with IsNoInputSlot returning true: -1 cannot index a slot, so change the two together.
    int32_t GetInputSlotIndex() override { return -1; }
    int32_t GetMediaPosition() override { return -1; }
    // Both resolutions must stay positive, or job_prologue returns nothing. At 300 dpi in CMYK it
    // reckons 2550 x 3300 x 4 = 33,660,000 bytes for the page.
    double GetResolutionX() override { return 300; }
    double GetResolutionY() override { return 300; }
    bool IsDuplex() override { return false; }
    bool IsTumble() override { return false; }
    const char* GetDeviceName() override { return ""; }
    const char* GetOutputBin() override { return ""; }
    int32_t GetCopies() override { return 1; }
    bool GetCollate() override { return false; }
    bool GetReverseOrder() override { return false; }
    // raster_layout compares this with "DeviceGray" exactly; any other name, like this one, leaves
    // grey false and so four bytes a pixel.
    const char* GetProcessColorModel() override { return "DeviceCMYK"; }
    bool GetValue20() override { return false; }
    int32_t GetList21Count() override { return 0; }
    // The index is ignored: with a count of 0 there is no valid one, and any value still gets a
    // non-null string.
    const char* GetList21Item(int32_t) override { return ""; }
    int32_t GetSeparationCount() override { return 0; }
    const char* GetSeparationName(int32_t) override { return ""; }
    int32_t GetValue25() override { return 0; }
    const char* GetColorPath() override { return ""; }
    const char* GetColorTargetAdjustment() override { return ""; }
    const char* GetTargetProfile() override { return ""; }
    const char* GetValue29() override { return ""; }
    const char* GetPaperProfile() override { return ""; }
    const char* GetCMYKSourceProfile() override { return ""; }
    const char* GetValue32() override { return ""; }
    const char* GetColorTargetAdjustment2() override { return ""; }
    const char* GetRGBSpaceKey() override { return ""; }
    bool GetValue35() override { return false; }
    const char* GetRenderingIntent() override { return "Perceptual"; }
    bool IsPreSeparated() override { return false; }
    bool GetValue38() override { return true; }
    bool GetValue39() override { return false; }
    bool GetValue40() override { return true; }
    int32_t GetAntiAliasingLevel() override { return 0; }
    int32_t GetValue42() override { return 0; }
    bool GetValue43() override { return false; }
    bool GetValue44() override { return false; }
    bool GetRecombineSeparations() override { return true; }
    bool GetValue46() override { return false; }
    const char* GetCMYKControlScale() override { return ""; }
    const char* GetGrayControlScale() override { return ""; }
    bool GetPrintJobSlug() override { return false; }
    int32_t GetJobSlugContents() override { return 0; }
    int32_t GetPlacementCode() override { return 0; }
    bool GetApprovedColorSettings() override { return false; }
    int32_t GetRotation() override { return 0; }
    int32_t GetMarkPosition() override { return 0; }
    bool GetValue55() override { return false; }
    bool GetValue56() override { return true; }
    int32_t GetStaple() override { return 0; }
    const char* GetStaplePosition() override { return ""; }
    int32_t GetValue59() override { return 0; }
    int32_t GetValue60() override { return 0; }
    // Overwrites the whole struct, so nothing the caller had in it survives.
    void GetPagePlacement(HvPagePlacement* placement) override {
        if (placement != nullptr)
            *placement = HvPagePlacement{};
    }
    // The pointers are checked separately, so a caller may ask for one dimension and pass null for
    // the other.
    void GetDocumentPageSize(double* width, double* height) override {
        if (width != nullptr)
            *width = 0;
        if (height != nullptr)
            *height = 0;
    }

private:
    // Private, so that code outside the class cannot make one as a local variable or delete it
    // through this type.
    ~InterpreterPageDevice() = default;
};

} // namespace gs_rip
