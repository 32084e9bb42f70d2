#pragma once
// Read access to the parsed PPD file of one printer type. Implemented by the
// server; read-only, so any number of threads may use one object.
//
// Option groups share one pattern: a count, the default's index, the keyword
// by index (narrow), the index of a keyword (-1 when absent), the translation
// by index (wide) and the PostScript code by index (narrow). An index outside
// the group gives an empty text, -1 or 0, except where a comment below says
// null. Texts point into the object and stay valid while it lives; only
// GetConstrainedOptions' result is given back, with Free. Each group ends with
// its query, a fixed text of one line feed.
//
// The numbers below count the operations after the three of IHvUnknown.

#include "foundation/IHvUnknown.h"

#include <cstdint>

class IHvPPDInfo : public IHvUnknown {
public:
    static constexpr char interface_name_text[] = "IHvPPDInfo";
    static constexpr const char* interface_name = interface_name_text;

    // 1 to 12: the header.
    virtual const char* GetDeviceName() = 0;
    virtual const char* GetPPDVersion() = 0;
    virtual bool IsConstrained(const char* keyword1, const char* option1, const char* keyword2,
                               const char* option2) = 0;
    // A new null-terminated array of new texts: the second options of every
    // constraint that matches.
    virtual char** GetConstrainedOptions(const char* keyword1, const char* option1,
                                         const char* keyword2) = 0;
    virtual void Free(void* block) = 0;
    virtual const char* GetManufacturer() = 0;
    virtual const char* GetModelName() = 0;
    virtual const char* GetNickName() = 0;
    virtual const char* GetPCFileName() = 0;
    virtual const char* GetProduct() = 0;
    virtual const char* GetPSVersion() = 0;
    virtual const char* GetShortNickName() = 0;

    // 13 to 23: the installable options (the options of the PPD's group
    // InstallableOptions) and their choices. The texts, names and codes of an
    // option or choice outside the lists are null.
    virtual int32_t GetInstallableOptionCount() = 0;
    virtual const char* GetInstallableOptionKeyword(int32_t i) = 0;
    virtual const wchar_t* GetInstallableOptionText(int32_t i) = 0;
    virtual int32_t FindInstallableOption(const char* keyword) = 0;
    virtual bool GetInstallableOptionFlag(int32_t i) = 0;
    virtual int32_t GetInstallableOptionDefault(int32_t i) = 0;
    virtual int32_t GetInstallableChoiceCount(int32_t i) = 0;
    virtual const char* GetInstallableChoiceName(int32_t i, int32_t j) = 0;
    virtual const wchar_t* GetInstallableChoiceText(int32_t i, int32_t j) = 0;
    virtual int32_t FindInstallableChoice(int32_t i, const char* name) = 0;
    virtual const char* GetInstallableChoiceCode(int32_t i, int32_t j) = 0;

    // 24 to 30: resolutions, in dots per inch.
    virtual int32_t GetDefaultResolution() = 0;
    virtual int32_t GetResolutionCount() = 0;
    virtual void GetResolution(int32_t i, double* x, double* y) = 0;
    virtual int32_t FindResolution(double x, double y) = 0;
    virtual const wchar_t* GetResolutionText(int32_t i) = 0;
    virtual const char* GetResolutionCode(int32_t i) = 0;
    virtual const char* GetResolutionQuery() = 0;

    // 31 to 37: colour models, found by id.
    virtual int32_t GetColorModelCount() = 0;
    virtual int32_t GetDefaultColorModel() = 0;
    virtual int32_t GetColorModelId(int32_t i) = 0;
    virtual int32_t FindColorModel(int32_t id) = 0;
    virtual const wchar_t* GetColorModelText(int32_t i) = 0;
    virtual const char* GetColorModelCode(int32_t i) = 0;
    virtual const char* GetColorModelQuery() = 0;

    // 38 to 44: input slots.
    virtual int32_t GetInputSlotCount() = 0;
    virtual int32_t GetDefaultInputSlot() = 0;
    virtual const char* GetInputSlotName(int32_t i) = 0;
    virtual int32_t FindInputSlot(const char* name) = 0;
    virtual const wchar_t* GetInputSlotText(int32_t i) = 0;
    virtual const char* GetInputSlotCode(int32_t i) = 0;
    virtual const char* GetInputSlotQuery() = 0;

    // 45 to 53: page sizes.
    virtual int32_t GetPageSizeCount() = 0;
    virtual int32_t GetDefaultPageSize() = 0;
    virtual const char* GetPageSizeName(int32_t i) = 0;
    virtual int32_t FindPageSize(const char* name) = 0;
    virtual const wchar_t* GetPageSizeText(int32_t i) = 0;
    virtual const char* GetPageSizeCode(int32_t i) = 0;
    virtual const char* GetPageSizeQuery() = 0;
    virtual const char* GetPageSizeInfo(int32_t i, const char* key) = 0;
    virtual const char* GetPageRegionCode(int32_t i) = 0;

    // 54 to 60: media types.
    virtual int32_t GetMediaTypeCount() = 0;
    virtual int32_t GetDefaultMediaType() = 0;
    virtual const char* GetMediaTypeName(int32_t i) = 0;
    virtual int32_t FindMediaType(const char* name) = 0;
    virtual const wchar_t* GetMediaTypeText(int32_t i) = 0;
    virtual const char* GetMediaTypeCode(int32_t i) = 0;
    virtual const char* GetMediaTypeQuery() = 0;

    // 61 to 67: page geometry, in points.
    // Always the empty text.
    virtual const char* GetMediaTypeInfo(int32_t i, const char* key) = 0;
    // In *ImageableArea order.
    virtual void GetImageableArea(int32_t i, double* llx, double* lly, double* urx,
                                  double* ury) = 0;
    virtual const char* GetImageableAreaQuery() = 0;
    // An invalid index gives the default page size.
    virtual void GetPaperDimension(int32_t i, double* width, double* height) = 0;
    // Always false.
    virtual bool GetPageSizeFlag(int32_t i) = 0;
    // Always 0.
    virtual int32_t GetPageSizeExtra() = 0;
    virtual void GetHWMargins(double* left, double* bottom, double* right, double* top) = 0;

    // 68 to 74: output bins.
    virtual int32_t GetOutputBinCount() = 0;
    virtual int32_t GetDefaultOutputBin() = 0;
    virtual const char* GetOutputBinName(int32_t i) = 0;
    virtual int32_t FindOutputBin(const char* name) = 0;
    virtual const wchar_t* GetOutputBinText(int32_t i) = 0;
    virtual const char* GetOutputBinCode(int32_t i) = 0;
    virtual const char* GetOutputBinQuery() = 0;

    // 75 to 82: a group that always holds the one choice "None" (value 3).
    virtual int32_t GetFixedChoiceCount() = 0;
    virtual int32_t GetDefaultFixedChoice() = 0;
    virtual int32_t GetFixedChoiceValue(int32_t i) = 0;
    virtual int32_t FindFixedChoice(int32_t value) = 0;
    virtual const wchar_t* GetFixedChoiceText(int32_t i) = 0;
    virtual const char* GetFixedChoiceCode(int32_t i) = 0;
    virtual const char* GetFixedChoiceQuery() = 0;
    // Always 0.
    virtual int32_t GetFixedChoiceExtra() = 0;

    // 83 and 84: collation.
    virtual const char* GetCollateCode(bool collate) = 0;
    virtual const char* GetCollateQuery() = 0;

    // 85 to 92: staple locations, found by value; the value of a location
    // outside the group is 3.
    virtual int32_t GetStapleLocationCount() = 0;
    virtual int32_t GetDefaultStapleLocation() = 0;
    virtual int32_t GetStapleLocationValue(int32_t i) = 0;
    virtual int32_t FindStapleLocation(int32_t value) = 0;
    virtual const char* GetStapleLocationName(int32_t i) = 0;
    virtual const wchar_t* GetStapleLocationText(int32_t i) = 0;
    virtual const char* GetStapleLocationCode(int32_t i) = 0;
    virtual const char* GetStapleLocationQuery() = 0;

protected:
    ~IHvPPDInfo() = default;
};
