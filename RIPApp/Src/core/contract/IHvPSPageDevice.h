#pragma once
// The page device of a job: 60 read-only values and the two records after
// them, none set through the interface. Host page devices are built by the server; the interpreter
// hands page devices back to the host's outputs, page set-ups and progress callbacks. A text that
// is not set is the empty text, never null.
//
// Values the interpreter keeps for itself have neutral names after their
// places.

#include "foundation/IHvUnknown.h"

#include <cstdint>

// Where the document's pages land on the media and which of them print: the
// job's choices, as the host gives them to the interpreter.
struct HvPagePlacement {
    int32_t turn = 2;          // 1 turned by 90 degrees, 2 upright, 3 whichever fits the area
    double scale = 1.0;        // 1.0 = 100 %
    bool scale_to_fit = false; // the largest scale that fits the area (at most 6.0) instead
    // The media's imageable area, points from its lower left corner: left,
    // bottom, right, top. The page is centred on it.
    double area[4] = {0, 0, 0, 0};
    int32_t first_page = 0; // counted from 1; both 0: every page
    int32_t last_page = 0;

    bool operator==(const HvPagePlacement&) const = default;
};

class IHvPSPageDevice : public IHvUnknown {
public:
    static constexpr char interface_name_text[] = "IHvPSPageDevice";
    static constexpr const char* interface_name = interface_name_text;

    virtual double GetPageWidth() = 0;  // points
    virtual double GetPageHeight() = 0; // points
    virtual double GetMediaWeight() = 0;
    virtual const char* GetMediaClass() = 0;
    // The /LeadingEdge of the page size: 1 or 3 feed the long edge first.
    virtual int32_t GetLeadingEdge() = 0;
    virtual bool IsManualFeed() = 0;
    virtual bool IsNoInputSlot() = 0;
    virtual int32_t GetInputSlotIndex() = 0;
    // The /MediaPosition the interpreter's page device has, which a tray's
    // PPD code sets; -1 when it has none.
    virtual int32_t GetMediaPosition() = 0;
    virtual double GetResolutionX() = 0; // dots per inch
    virtual double GetResolutionY() = 0;
    virtual bool IsDuplex() = 0;
    virtual bool IsTumble() = 0;
    virtual const char* GetDeviceName() = 0;
    virtual const char* GetOutputBin() = 0;
    virtual int32_t GetCopies() = 0;
    virtual bool GetCollate() = 0;
    virtual bool GetReverseOrder() = 0;
    virtual const char* GetProcessColorModel() = 0;
    virtual bool GetValue20() = 0;
    virtual int32_t GetList21Count() = 0;
    virtual const char* GetList21Item(int32_t index) = 0;
    virtual int32_t GetSeparationCount() = 0;
    virtual const char* GetSeparationName(int32_t index) = 0;
    virtual int32_t GetValue25() = 0;
    virtual const char* GetColorPath() = 0;
    virtual const char* GetColorTargetAdjustment() = 0;
    virtual const char* GetTargetProfile() = 0;
    virtual const char* GetValue29() = 0;
    virtual const char* GetPaperProfile() = 0;
    virtual const char* GetCMYKSourceProfile() = 0;
    virtual const char* GetValue32() = 0;
    virtual const char* GetColorTargetAdjustment2() = 0;
    virtual const char* GetRGBSpaceKey() = 0;
    virtual bool GetValue35() = 0;
    virtual const char* GetRenderingIntent() = 0;
    virtual bool IsPreSeparated() = 0;
    virtual bool GetValue38() = 0;
    virtual bool GetValue39() = 0;
    virtual bool GetValue40() = 0;
    virtual int32_t GetAntiAliasingLevel() = 0;
    virtual int32_t GetValue42() = 0;
    virtual bool GetValue43() = 0;
    virtual bool GetValue44() = 0;
    virtual bool GetRecombineSeparations() = 0;
    virtual bool GetValue46() = 0;
    virtual const char* GetCMYKControlScale() = 0;
    virtual const char* GetGrayControlScale() = 0;
    virtual bool GetPrintJobSlug() = 0;
    virtual int32_t GetJobSlugContents() = 0;
    virtual int32_t GetPlacementCode() = 0;
    virtual bool GetApprovedColorSettings() = 0;
    virtual int32_t GetRotation() = 0; // degrees
    virtual int32_t GetMarkPosition() = 0;
    virtual bool GetValue55() = 0;
    virtual bool GetValue56() = 0;
    virtual int32_t GetStaple() = 0;
    virtual const char* GetStaplePosition() = 0;
    virtual int32_t GetValue59() = 0;
    virtual int32_t GetValue60() = 0;
    virtual void GetPagePlacement(HvPagePlacement* placement) = 0;
    // The page size the document set itself, in points, as a page was drawn
    // with it; both 0 when it set none (its pages are the media's size).
    virtual void GetDocumentPageSize(double* width, double* height) = 0;

protected:
    ~IHvPSPageDevice() = default;
};
