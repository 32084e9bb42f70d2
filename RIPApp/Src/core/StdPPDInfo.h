#pragma once
// StdPPDInfo: the parsed PPD of one printer type behind IHvPPDInfo, and the
// PPD part of every printer information object.
//
// It answers the contract's questions over a PPDData (filled by the printers
// library's PPD reader) and the few answers no PPD line sets: the maker and
// model of a minimal device, a PostScript version, the collation code and the
// built-in group whose one choice is "None". Every index is checked: one
// outside its list gives the empty answer the contract names for the slot.
// Read-only once made (assign aside): any number of threads may use one
// object. The texts it hands out live as long as the object.

#include "core/PPDData.h"
#include "core/contract/IHvPPDInfo.h"

class StdPPDInfo : public IHvPPDInfo {
public:
    explicit StdPPDInfo(PPDData data = {}) : data_(std::move(data)) {}

    // Copies every parsed value of source; copying onto itself changes nothing.
    void assign(const StdPPDInfo& source);
    const PPDData& get_data() const { return data_; }
    const PPDHeader& get_header() const { return data_.header; }

    // "IHvUnknown" (the server's own constant) and "IHvPPDInfo".
    void* find_interface(const char* const& name);

    const char* GetDeviceName() override;
    const char* GetPPDVersion() override;
    // Exactly this constraint in the file: no wildcards, no reversed pair.
    bool IsConstrained(const char* keyword1, const char* option1, const char* keyword2,
                       const char* option2) override;
    // Allocated with malloc, string by string; Free gives back each string and
    // then the array.
    char** GetConstrainedOptions(const char* keyword1, const char* option1,
                                 const char* keyword2) override;
    void Free(void* block) override;
    const char* GetManufacturer() override;
    const char* GetModelName() override;
    const char* GetNickName() override;
    const char* GetPCFileName() override;
    const char* GetProduct() override;
    const char* GetPSVersion() override;
    const char* GetShortNickName() override;

    int32_t GetInstallableOptionCount() override;
    const char* GetInstallableOptionKeyword(int32_t i) override;
    const wchar_t* GetInstallableOptionText(int32_t i) override;
    int32_t FindInstallableOption(const char* keyword) override;
    bool GetInstallableOptionFlag(int32_t i) override;
    int32_t GetInstallableOptionDefault(int32_t i) override;
    int32_t GetInstallableChoiceCount(int32_t i) override;
    const char* GetInstallableChoiceName(int32_t i, int32_t j) override;
    const wchar_t* GetInstallableChoiceText(int32_t i, int32_t j) override;
    int32_t FindInstallableChoice(int32_t i, const char* name) override;
    const char* GetInstallableChoiceCode(int32_t i, int32_t j) override;

    int32_t GetDefaultResolution() override;
    int32_t GetResolutionCount() override;
    void GetResolution(int32_t i, double* x, double* y) override;
    int32_t FindResolution(double x, double y) override;
    const wchar_t* GetResolutionText(int32_t i) override;
    const char* GetResolutionCode(int32_t i) override;
    const char* GetResolutionQuery() override { return query(); }

    int32_t GetColorModelCount() override;
    // The index of the first model with the default id; 0 when none has it.
    int32_t GetDefaultColorModel() override;
    int32_t GetColorModelId(int32_t i) override;
    int32_t FindColorModel(int32_t id) override;
    const wchar_t* GetColorModelText(int32_t i) override;
    const char* GetColorModelCode(int32_t i) override;
    const char* GetColorModelQuery() override { return query(); }

    int32_t GetInputSlotCount() override;
    int32_t GetDefaultInputSlot() override;
    const char* GetInputSlotName(int32_t i) override;
    int32_t FindInputSlot(const char* name) override;
    const wchar_t* GetInputSlotText(int32_t i) override;
    const char* GetInputSlotCode(int32_t i) override;
    const char* GetInputSlotQuery() override { return query(); }

    int32_t GetPageSizeCount() override;
    int32_t GetDefaultPageSize() override;
    const char* GetPageSizeName(int32_t i) override;
    int32_t FindPageSize(const char* name) override;
    const wchar_t* GetPageSizeText(int32_t i) override;
    const char* GetPageSizeCode(int32_t i) override;
    const char* GetPageSizeQuery() override { return query(); }
    // The first value the file gave the key; empty when absent.
    const char* GetPageSizeInfo(int32_t i, const char* key) override;
    const char* GetPageRegionCode(int32_t i) override;

    int32_t GetMediaTypeCount() override;
    int32_t GetDefaultMediaType() override;
    const char* GetMediaTypeName(int32_t i) override;
    int32_t FindMediaType(const char* name) override;
    const wchar_t* GetMediaTypeText(int32_t i) override;
    const char* GetMediaTypeCode(int32_t i) override;
    const char* GetMediaTypeQuery() override { return query(); }

    const char* GetMediaTypeInfo(int32_t, const char*) override { return ""; }
    // Outside the list all four are 0.
    void GetImageableArea(int32_t i, double* llx, double* lly, double* urx, double* ury) override;
    const char* GetImageableAreaQuery() override { return query(); }
    // An index outside the list reads the default page size; with no page
    // sizes nothing is written.
    void GetPaperDimension(int32_t i, double* width, double* height) override;
    bool GetPageSizeFlag(int32_t) override { return false; }
    int32_t GetPageSizeExtra() override { return 0; }
    void GetHWMargins(double* left, double* bottom, double* right, double* top) override;

    int32_t GetOutputBinCount() override;
    int32_t GetDefaultOutputBin() override;
    const char* GetOutputBinName(int32_t i) override;
    int32_t FindOutputBin(const char* name) override;
    const wchar_t* GetOutputBinText(int32_t i) override;
    const char* GetOutputBinCode(int32_t i) override;
    const char* GetOutputBinQuery() override { return query(); }

    int32_t GetFixedChoiceCount() override { return 1; }
    int32_t GetDefaultFixedChoice() override { return 0; }
    int32_t GetFixedChoiceValue(int32_t) override { return 3; }
    int32_t FindFixedChoice(int32_t value) override { return value == 3 ? 0 : -1; }
    const wchar_t* GetFixedChoiceText(int32_t) override { return L"None"; }
    const char* GetFixedChoiceCode(int32_t) override { return " "; }
    const char* GetFixedChoiceQuery() override;
    int32_t GetFixedChoiceExtra() override { return 0; }

    const char* GetCollateCode(bool collate) override;
    const char* GetCollateQuery() override;

    int32_t GetStapleLocationCount() override;
    // A PPD names no default staple location and gives its locations no
    // values: the default is -1, a location's value -1 (3 outside the list),
    // and no value is found.
    int32_t GetDefaultStapleLocation() override { return -1; }
    int32_t GetStapleLocationValue(int32_t i) override;
    int32_t FindStapleLocation(int32_t) override { return -1; }
    const char* GetStapleLocationName(int32_t i) override;
    const wchar_t* GetStapleLocationText(int32_t i) override;
    const char* GetStapleLocationCode(int32_t i) override;
    const char* GetStapleLocationQuery() override { return query(); }

protected:
    ~StdPPDInfo() = default;

private:
    // The query of every option group: a single line feed.
    static const char* query() { return "\n"; }

    PPDData data_;
};
