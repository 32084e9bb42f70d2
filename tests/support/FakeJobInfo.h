/*
 * Answers the job information interface from public fields the test sets, or with fixed values
 * where there is no field. Most text answers go through one helper, copy, which cuts the text to
 * the caller's buffer; a few getters return a pointer instead. Nothing here locks, so set the
 * fields before another thread starts asking.
 */
#pragma once
// A job information object for stage and input-type tests: the job id, the
// spool file, document path, display name and printer type name the test
// sets, neutral answers for the rest. Create it as HvObject<FakeJobInfo>.

#include "core/contract/IHvJobInfo.h"
#include "foundation/HvObject.h"

#include <algorithm>
#include <string>

namespace test_support {

class FakeJobInfo : public IHvJobInfo {
public:
    int32_t job_id = 0;
    std::wstring spool_path;
    std::wstring document_path;
    std::wstring job_name;
    std::wstring printer_type_name;
    std::wstring input_slot;
    std::wstring pdf_password;
    int32_t duplexing = 0;
    // The flag and the first page do not affect each other, and the last page has no field. With
    // page_range true and first_page 3, a stage is told true, 3 and a last page of 0.
    bool page_range = false;
    int32_t first_page = 0;
    bool hold_for_preview = false;
    bool rip_only = false;
    int32_t anti_aliasing = 0; // the option, 1-based; 0 unset
    bool recombine_separations = false;

    // Both accepted names give the same address, that of the IHvJobInfo base. The cast comes
    // before the conversion to void* because a caller can only turn the pointer back into the type
    // it was made from. Any other name gets null.
    void* find_interface(const char* const& name) {
        if (is_unknown_interface(name) || names_interface(name, IHvJobInfo::interface_name))
            return static_cast<IHvJobInfo*>(this);
        return nullptr;
    }

    int32_t GetJobId() override { return job_id; }
    void GetDocumentPath(wchar_t* buffer, int32_t length) override {
        copy(document_path, buffer, length);
    }
    void GetJobName(wchar_t* buffer, int32_t length) override { copy(job_name, buffer, length); }
    void GetSpoolFilePath(wchar_t* buffer, int32_t length) override {
        copy(spool_path, buffer, length);
    }
    bool GetPageRangeFlag() override { return page_range; }
    bool IsManualFeed() override { return false; }
    int32_t GetFirstPage() override { return first_page; }
    int32_t GetLastPage() override { return 0; }
    void GetPDFPassword(wchar_t* buffer, int32_t length) override {
        copy(pdf_password, buffer, length);
    }
    // Writes through both pointers without a check, so neither may be null, unlike the text
    // getters, whose helper accepts a null buffer.
    void GetResolution(double* x, double* y) override { *x = *y = 0.0; }
    // An empty text still zeroes the whole buffer, so the caller does not read characters left
    // from an earlier call.
    void GetMedia(wchar_t* buffer, int32_t length) override { copy(L"", buffer, length); }
    int32_t GetCopies() override { return 0; }
    void GetPrinterTypeName(wchar_t* buffer, int32_t length) override {
        copy(printer_type_name, buffer, length);
    }
    double GetEffectiveScale() override { return 0.0; }
    int32_t GetRotated() override { return 0; }
    int32_t GetSlugSetting1() override { return 0; }
    int32_t GetSlugSetting2() override { return 0; }
    void GetGrayControlScale(wchar_t* buffer, int32_t length) override {
        copy(L"", buffer, length);
    }
    void GetCMYKControlScale(wchar_t* buffer, int32_t length) override {
        copy(L"", buffer, length);
    }
    int32_t GetProofMarkSetting1() override { return 0; }
    int32_t GetProofMarkSetting2() override { return 0; }
    bool GetJobSlug() override { return false; }
    bool GetProofMarkApplies() override { return false; }
    void GetSubmittedPath(wchar_t* buffer, int32_t length) override { copy(L"", buffer, length); }
    int32_t GetDuplexing() override { return duplexing; }
    bool GetCollate() override { return false; }
    bool GetReverseOrder() override { return false; }
    int32_t GetPageCount() override { return 0; }
    bool GetHoldForPreview() override { return hold_for_preview; }
    void GetMediaClass(wchar_t* buffer, int32_t length) override { copy(L"", buffer, length); }
    double GetMediaWeight() override { return 0.0; }
    int32_t GetFileDataSize(int32_t) override { return 0; }
    // Reports no bytes read, in step with the size of 0 above, and leaves the caller's buffer as
    // it was.
    int32_t ReadFileData(int32_t, uint8_t*, int32_t) override { return 0; }
    void GetPageSizeInfo(const wchar_t*, wchar_t* buffer, int32_t length) override {
        copy(L"", buffer, length);
    }
    void GetMediaInfo(const wchar_t*, wchar_t* buffer, int32_t length) override {
        copy(L"", buffer, length);
    }
    void GetOutputBin(wchar_t* buffer, int32_t length) override { copy(L"", buffer, length); }
    bool GetRemoveOnCheckIn() override { return false; }
    bool GetAlignmentSet() override { return false; }
    HvIntPair GetAlignment34() override { return {0, 0}; }
    HvIntPair GetAlignment12() override { return {0, 0}; }
    int32_t GetColorMode() override { return 0; }
    int32_t GetRIPKind() override { return 0; }
    void GetColorAdjustmentFile(wchar_t* buffer, int32_t length) override {
        copy(L"", buffer, length);
    }
    void GetCMYKLink(wchar_t* buffer, int32_t length) override { copy(L"", buffer, length); }
    void GetColorAdjustmentName(wchar_t* buffer, int32_t length) override {
        copy(L"", buffer, length);
    }
    void GetColorPathText(wchar_t* buffer, int32_t length) override { copy(L"", buffer, length); }
    // The literal lives as long as the program, so this pointer stays valid even after the object
    // is gone.
    const wchar_t* GetRGBSource() override { return L""; }
    void GetCMYKSource(wchar_t* buffer, int32_t length) override { copy(L"", buffer, length); }
    void GetDestinationProfile(wchar_t* buffer, int32_t length) override {
        copy(L"", buffer, length);
    }
    int32_t GetRenderingIntent() override { return 0; }
    // Code that asks for the PPD information here gets null and has to cope with its absence.
    IHvPPDInfo* GetPPDInfo() override { return nullptr; }
    // Points into input_slot itself: changing that string or destroying the object ends the
    // pointer's validity, so set the slot before the code under test asks for it.
    const wchar_t* GetInputSlot() override { return input_slot.c_str(); }
    const wchar_t* GetPageSize() override { return L""; }
    bool GetRecombineSeparations() override { return recombine_separations; }
    bool GetConverterFlag() override { return false; }
    bool GetScaleToFit() override { return false; }
    double GetScale() override { return 0.0; }
    int32_t GetRotation() override { return 0; }
    int32_t GetAntiAliasing() override { return anti_aliasing; }
    int32_t GetSharpness() override { return 0; }
    int32_t GetOutputIndex() override { return 0; }
    double GetResolutionX() override { return 0.0; }
    double GetResolutionY() override { return 0.0; }
    bool GetNoInputSlot() override { return false; }
    int32_t GetStapling() override { return 0; }
    bool GetRIPOnly() override { return rip_only; }

private:
    // length counts characters, not bytes, and includes the terminator. A null buffer or a length
    // of 0 or less writes nothing.
    static void copy(const std::wstring& text, wchar_t* buffer, int32_t length) {
        if (buffer == nullptr || length <= 0)
            return;
        // One place is kept for the terminator, so a long text is cut rather than overrunning.
        // "tray" into a length of 4 gives n = 3 and "tra"; a length of 1 gives n = 0 and an empty
        // text.
        const size_t n = std::min(text.size(), static_cast<size_t>(length - 1));
        text.copy(buffer, n);
        // Fills from the end of the text to the end of the buffer, which also ends the string:
        // "tray" into a length of 8 leaves four characters and four zeros.
        std::fill(buffer + n, buffer + length, L'\0');
    }
};

} // namespace test_support
