#pragma once
// The read-only view of one job that plug-ins get. Implemented by the server.
//
// Texts into a buffer take (buffer, capacity in characters, at least 1): at
// most capacity - 1 characters arrive, the rest of the buffer is zeros and its
// last character is always zero. Texts by pointer point into the job and are
// never null. Values are read from the job at each call.

#include "foundation/IHvUnknown.h"

#include <cstdint>

class IHvPPDInfo;

// Two ints returned by value, the lower-numbered value first.
struct HvIntPair {
    int32_t first;
    int32_t second;
};

class IHvJobInfo : public IHvUnknown {
public:
    static constexpr char interface_name_text[] = "IHvJobInfo";
    static constexpr const char* interface_name = interface_name_text;

    virtual int32_t GetJobId() = 0;
    virtual void GetDocumentPath(wchar_t* buffer, int32_t length) = 0;
    virtual void GetJobName(wchar_t* buffer, int32_t length) = 0;
    virtual void GetSpoolFilePath(wchar_t* buffer, int32_t length) = 0;
    virtual bool GetPageRangeFlag() = 0;
    virtual bool IsManualFeed() = 0;
    virtual int32_t GetFirstPage() = 0;
    virtual int32_t GetLastPage() = 0;
    virtual void GetPDFPassword(wchar_t* buffer, int32_t length) = 0;
    virtual void GetResolution(double* x, double* y) = 0;
    virtual void GetMedia(wchar_t* buffer, int32_t length) = 0;
    virtual int32_t GetCopies() = 0;
    virtual void GetPrinterTypeName(wchar_t* buffer, int32_t length) = 0;
    virtual double GetEffectiveScale() = 0;
    virtual int32_t GetRotated() = 0;
    virtual int32_t GetSlugSetting1() = 0;
    virtual int32_t GetSlugSetting2() = 0;
    virtual void GetGrayControlScale(wchar_t* buffer, int32_t length) = 0;
    virtual void GetCMYKControlScale(wchar_t* buffer, int32_t length) = 0;
    virtual int32_t GetProofMarkSetting1() = 0;
    virtual int32_t GetProofMarkSetting2() = 0;
    virtual bool GetJobSlug() = 0;
    virtual bool GetProofMarkApplies() = 0;
    virtual void GetSubmittedPath(wchar_t* buffer, int32_t length) = 0;
    virtual int32_t GetDuplexing() = 0;
    virtual bool GetCollate() = 0;
    virtual bool GetReverseOrder() = 0;
    virtual int32_t GetPageCount() = 0;
    virtual bool GetHoldForPreview() = 0;
    virtual void GetMediaClass(wchar_t* buffer, int32_t length) = 0;
    virtual double GetMediaWeight() = 0;
    // 0 when the index is out of range.
    virtual int32_t GetFileDataSize(int32_t index) = 0;
    virtual int32_t ReadFileData(int32_t index, uint8_t* buffer, int32_t maximum) = 0;
    virtual void GetPageSizeInfo(const wchar_t* key, wchar_t* buffer, int32_t length) = 0;
    virtual void GetMediaInfo(const wchar_t* key, wchar_t* buffer, int32_t length) = 0;
    virtual void GetOutputBin(wchar_t* buffer, int32_t length) = 0;
    virtual bool GetRemoveOnCheckIn() = 0;
    virtual bool GetAlignmentSet() = 0;
    virtual HvIntPair GetAlignment34() = 0;
    virtual HvIntPair GetAlignment12() = 0;
    virtual int32_t GetColorMode() = 0;
    virtual int32_t GetRIPKind() = 0;
    virtual void GetColorAdjustmentFile(wchar_t* buffer, int32_t length) = 0;
    virtual void GetCMYKLink(wchar_t* buffer, int32_t length) = 0;
    virtual void GetColorAdjustmentName(wchar_t* buffer, int32_t length) = 0;
    virtual void GetColorPathText(wchar_t* buffer, int32_t length) = 0;
    virtual const wchar_t* GetRGBSource() = 0;
    virtual void GetCMYKSource(wchar_t* buffer, int32_t length) = 0;
    virtual void GetDestinationProfile(wchar_t* buffer, int32_t length) = 0;
    virtual int32_t GetRenderingIntent() = 0;
    // The printer type's own pointer: no reference for the caller, valid
    // while the job information is held.
    virtual IHvPPDInfo* GetPPDInfo() = 0;
    virtual const wchar_t* GetInputSlot() = 0;
    virtual const wchar_t* GetPageSize() = 0;
    virtual bool GetRecombineSeparations() = 0;
    virtual bool GetConverterFlag() = 0;
    virtual bool GetScaleToFit() = 0;
    virtual double GetScale() = 0;
    virtual int32_t GetRotation() = 0;
    virtual int32_t GetAntiAliasing() = 0;
    virtual int32_t GetSharpness() = 0;
    virtual int32_t GetOutputIndex() = 0;
    virtual double GetResolutionX() = 0;
    virtual double GetResolutionY() = 0;
    virtual bool GetNoInputSlot() = 0;
    virtual int32_t GetStapling() = 0;
    virtual bool GetRIPOnly() = 0;

protected:
    ~IHvJobInfo() = default;
};
