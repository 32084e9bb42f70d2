#pragma once
// HvJobInfo: the read-only view of one job that plug-ins get (converters, the
// interpreter's processor, printer plug-ins). Each operation reads the job or
// its settings at the moment of the call; none changes it.
//
// It lives with the job model rather than the core because it reads the Job
// record, which the core does not know.
//
// The job is owned by the pipeline that made the view and must outlive every
// reference to it; the last release frees only the view. The view takes no
// lock: it is used on the threads of the stages and plug-ins it is given to,
// while the pipeline's job copy is private to them. Nothing throws to the
// plug-in: a missing text arrives as an empty one, an unknown printer type as
// empty texts, 0.0 and a null PPD.

#include "core/contract/IHvJobInfo.h"
#include "foundation/InterfacePtr.h"

#include <string>

class Job;

class HvJobInfo : public IHvJobInfo {
public:
    explicit HvJobInfo(Job& job) : job_(job) {}

    // A new view of job, with one reference for the caller.
    static InterfacePtr<IHvJobInfo> create(Job& job);

    // "IHvUnknown" (the server's own constant) and "IHvJobInfo".
    void* find_interface(const char* const& name);

    int32_t GetJobId() override;
    void GetDocumentPath(wchar_t* buffer, int32_t length) override;
    void GetJobName(wchar_t* buffer, int32_t length) override;
    void GetSpoolFilePath(wchar_t* buffer, int32_t length) override;
    bool GetPageRangeFlag() override;
    bool IsManualFeed() override;
    int32_t GetFirstPage() override;
    int32_t GetLastPage() override;
    void GetPDFPassword(wchar_t* buffer, int32_t length) override;
    void GetResolution(double* x, double* y) override;
    void GetMedia(wchar_t* buffer, int32_t length) override;
    int32_t GetCopies() override;
    void GetPrinterTypeName(wchar_t* buffer, int32_t length) override;
    double GetEffectiveScale() override;
    int32_t GetRotated() override;
    int32_t GetSlugSetting1() override;
    int32_t GetSlugSetting2() override;
    void GetGrayControlScale(wchar_t* buffer, int32_t length) override;
    void GetCMYKControlScale(wchar_t* buffer, int32_t length) override;
    int32_t GetProofMarkSetting1() override;
    int32_t GetProofMarkSetting2() override;
    bool GetJobSlug() override;
    bool GetProofMarkApplies() override;
    void GetSubmittedPath(wchar_t* buffer, int32_t length) override;
    int32_t GetDuplexing() override;
    bool GetCollate() override;
    bool GetReverseOrder() override;
    int32_t GetPageCount() override;
    bool GetHoldForPreview() override;
    void GetMediaClass(wchar_t* buffer, int32_t length) override;
    double GetMediaWeight() override;
    int32_t GetFileDataSize(int32_t index) override;
    int32_t ReadFileData(int32_t index, uint8_t* buffer, int32_t maximum) override;
    void GetPageSizeInfo(const wchar_t* key, wchar_t* buffer, int32_t length) override;
    void GetMediaInfo(const wchar_t* key, wchar_t* buffer, int32_t length) override;
    void GetOutputBin(wchar_t* buffer, int32_t length) override;
    bool GetRemoveOnCheckIn() override;
    bool GetAlignmentSet() override;
    HvIntPair GetAlignment34() override;
    HvIntPair GetAlignment12() override;
    int32_t GetColorMode() override;
    int32_t GetRIPKind() override;
    void GetColorAdjustmentFile(wchar_t* buffer, int32_t length) override;
    void GetCMYKLink(wchar_t* buffer, int32_t length) override;
    void GetColorAdjustmentName(wchar_t* buffer, int32_t length) override;
    void GetColorPathText(wchar_t* buffer, int32_t length) override;
    const wchar_t* GetRGBSource() override;
    void GetCMYKSource(wchar_t* buffer, int32_t length) override;
    void GetDestinationProfile(wchar_t* buffer, int32_t length) override;
    int32_t GetRenderingIntent() override;
    IHvPPDInfo* GetPPDInfo() override;
    const wchar_t* GetInputSlot() override;
    const wchar_t* GetPageSize() override;
    bool GetRecombineSeparations() override;
    bool GetConverterFlag() override;
    bool GetScaleToFit() override;
    double GetScale() override;
    int32_t GetRotation() override;
    int32_t GetAntiAliasing() override;
    int32_t GetSharpness() override;
    int32_t GetOutputIndex() override;
    double GetResolutionX() override;
    double GetResolutionY() override;
    bool GetNoInputSlot() override;
    int32_t GetStapling() override;
    bool GetRIPOnly() override;

protected:
    ~HvJobInfo() = default;

private:
    Job& job_;
};

// Copies text into a plug-in's buffer of length characters: at most length - 1
// characters arrive, the rest of the buffer is zeros and its last character
// is always zero. Nothing for a null buffer or a length below 1.
void copy_to_plugin_buffer(const std::wstring& text, wchar_t* buffer, int32_t length);
