/*
 * Answers page device queries in one of two ways: with a base device each call is passed on to it,
 * without one fixed defaults are returned. The choice is made again at each call from the same
 * pointer, which is set once in the constructor. Separation names given to the constructor come
 * before either source, and they replace the base's list as a whole instead of being merged with
 * it. The object holds a reference on the base for its whole life, so pointers the base hands out
 * pass through unchanged.
 */
#pragma once
// The scripted interpreter's page devices: its own defaults (what
// GetPageDevice answers), or the job's page device as the interpreter hands
// it back with the page's colourants named by the script.

#include "TestPluginKit.h"

#include <string>
#include <vector>

namespace scripted_rip {

class ScriptedPageDevice final : public test_plugin::Object<IHvPSPageDevice> {
public:
    // Every value from base, or the defaults when base is null; the
    // separation names are the given ones when there are any.
    ScriptedPageDevice(IHvPSPageDevice* base, std::vector<std::string> separations)
        : base_(base), separations_(std::move(separations)) {
        // Balanced by the Release in the destructor; the caller keeps its own reference and may
        // drop it once the constructor has returned.
        if (base_ != nullptr)
            base_->AddRef();
    }

// Builds one getter without arguments per line. The fallback is used only when there is no base,
// so a base's own zero or empty answer is passed on as it is. Methods that take arguments are
// written by hand below.
#define FORWARD(type, name, fallback)                                                              \
    type name() override {                                                                         \
        return base_ != nullptr ? base_->name() : fallback;                                        \
    }
    // The default page is 612 by 792 units, which at 72 to the inch is 612 / 72 = 8.5 by 792 / 72
    // = 11 inches.
    FORWARD(double, GetPageWidth, 612)
    FORWARD(double, GetPageHeight, 792)
    FORWARD(double, GetMediaWeight, 0)
    FORWARD(const char*, GetMediaClass, "")
    FORWARD(int32_t, GetLeadingEdge, 0)
    FORWARD(bool, IsManualFeed, false)
    FORWARD(bool, IsNoInputSlot, true)
    FORWARD(int32_t, GetInputSlotIndex, -1)
    FORWARD(int32_t, GetMediaPosition, -1)
    FORWARD(double, GetResolutionX, 72)
    FORWARD(double, GetResolutionY, 72)
    FORWARD(bool, IsDuplex, false)
    FORWARD(bool, IsTumble, false)
    FORWARD(const char*, GetDeviceName, "")
    FORWARD(const char*, GetOutputBin, "")
    FORWARD(int32_t, GetCopies, 1)
    FORWARD(bool, GetCollate, false)
    FORWARD(bool, GetReverseOrder, false)
    FORWARD(const char*, GetProcessColorModel, "DeviceCMYK")
    FORWARD(bool, GetValue20, false)
    FORWARD(int32_t, GetList21Count, 0)
    FORWARD(int32_t, GetValue25, 0)
    FORWARD(const char*, GetColorPath, "")
    FORWARD(const char*, GetColorTargetAdjustment, "")
    FORWARD(const char*, GetTargetProfile, "")
    FORWARD(const char*, GetValue29, "")
    FORWARD(const char*, GetPaperProfile, "")
    FORWARD(const char*, GetCMYKSourceProfile, "")
    FORWARD(const char*, GetValue32, "")
    FORWARD(const char*, GetColorTargetAdjustment2, "")
    FORWARD(const char*, GetRGBSpaceKey, "")
    FORWARD(bool, GetValue35, false)
    FORWARD(const char*, GetRenderingIntent, "")
    FORWARD(bool, IsPreSeparated, false)
    FORWARD(bool, GetValue38, true)
    FORWARD(bool, GetValue39, false)
    FORWARD(bool, GetValue40, true)
    FORWARD(int32_t, GetAntiAliasingLevel, 0)
    FORWARD(int32_t, GetValue42, 0)
    FORWARD(bool, GetValue43, false)
    FORWARD(bool, GetValue44, false)
    FORWARD(bool, GetRecombineSeparations, true)
    FORWARD(bool, GetValue46, false)
    FORWARD(const char*, GetCMYKControlScale, "")
    FORWARD(const char*, GetGrayControlScale, "")
    FORWARD(bool, GetPrintJobSlug, false)
    FORWARD(int32_t, GetJobSlugContents, 0)
    FORWARD(int32_t, GetPlacementCode, 0)
    FORWARD(bool, GetApprovedColorSettings, false)
    FORWARD(int32_t, GetRotation, 0)
    FORWARD(int32_t, GetMarkPosition, 0)
    FORWARD(bool, GetValue55, false)
    FORWARD(bool, GetValue56, true)
    FORWARD(int32_t, GetStaple, 0)
    FORWARD(const char*, GetStaplePosition, "")
    FORWARD(int32_t, GetValue59, 0)
    FORWARD(int32_t, GetValue60, 0)
#undef FORWARD

    void GetPagePlacement(HvPagePlacement* placement) override {
        // A null placement reaches the base unchecked; only the default branch tests it before
        // clearing the struct.
        if (base_ != nullptr)
            base_->GetPagePlacement(placement);
        else if (placement != nullptr)
            *placement = {};
    }
    void GetDocumentPageSize(double* width, double* height) override {
        if (base_ != nullptr) {
            base_->GetDocumentPageSize(width, height);
            return;
        }
        // Without a base either pointer may be null, so a caller can ask for just one of the two
        // sizes.
        if (width != nullptr)
            *width = 0;
        if (height != nullptr)
            *height = 0;
    }

    const char* GetList21Item(int32_t index) override {
        // Without a base every index answers the empty string, in step with the default count of 0
        // above.
        return base_ != nullptr ? base_->GetList21Item(index) : "";
    }
    int32_t GetSeparationCount() override {
        // This test must stay the same as the one in GetSeparationName, or count and names would
        // come from different lists. With two given names over a base that has four, the count is
        // 2 and index 2 answers the empty string.
        if (!separations_.empty())
            return int32_t(separations_.size());
        return base_ != nullptr ? base_->GetSeparationCount() : 0;
    }
    const char* GetSeparationName(int32_t index) override {
        if (!separations_.empty())
            return index >= 0 && size_t(index) < separations_.size()
                       ? separations_[size_t(index)].c_str()
                       : "";
        return base_ != nullptr ? base_->GetSeparationName(index) : "";
    }

private:
    // Being private, it leaves Release as the way to destroy the object, so instances have to be
    // made with new.
    ~ScriptedPageDevice() override {
        if (base_ != nullptr)
            base_->Release();
    }

    IHvPSPageDevice* base_;
    // Not changed after construction, so the pointers GetSeparationName takes from it stay valid
    // as long as the object lives.
    std::vector<std::string> separations_;
};

} // namespace scripted_rip
