#pragma once
// StdPPDInfo: the parsed PPD of one printer type behind IHvPPDInfo, and the
// PPD part of every printer information object.
//
// This is the record the core copies between objects; it holds the PPD's
// header texts and answers every option group as an empty one, with the
// fixed texts and the built-in "None" group that no PPD line sets. The
// printer side's PPD reader fills it. Read-only once filled: any number of
// threads may use one object.

#include "core/contract/IHvPPDInfo.h"

#include <string>

// The header texts of a PPD file.
struct PPDHeader {
    std::string device_name;      // "*% Device Name:"
    std::string ppd_version;      // "*% PPD Version:"
    std::string pc_file_name;
    std::string product;
    std::string short_nick_name;
};

class StdPPDInfo : public IHvPPDInfo {
public:
    explicit StdPPDInfo(PPDHeader header = {}) : header_(std::move(header)) {}

    // Copies every parsed value of source; copying onto itself changes nothing.
    void assign(const StdPPDInfo& source);
    const PPDHeader& get_header() const { return header_; }

    // "IHvUnknown" (the server's own constant) and "IHvPPDInfo".
    void* find_interface(const char* const& name);

    const char* GetDeviceName() override { return header_.device_name.c_str(); }
    const char* GetPPDVersion() override { return header_.ppd_version.c_str(); }
    bool IsConstrained(const char*, const char*, const char*, const char*) override { return false; }
    char** GetConstrainedOptions(const char*, const char*, const char*) override;
    void Free(void* block) override;
    const char* GetManufacturer() override;
    const char* GetModelName() override;
    const char* GetNickName() override;
    const char* GetPCFileName() override { return header_.pc_file_name.c_str(); }
    const char* GetProduct() override { return header_.product.c_str(); }
    const char* GetPSVersion() override;
    const char* GetShortNickName() override { return header_.short_nick_name.c_str(); }

    int32_t GetOpenUICount() override { return 0; }
    const char* GetOpenUIKeyword(int32_t) override { return ""; }
    const wchar_t* GetOpenUIText(int32_t) override { return L""; }
    int32_t FindOpenUI(const char*) override { return -1; }
    bool GetOpenUIFlag(int32_t) override { return false; }
    int32_t GetOpenUIDefault(int32_t) override { return -1; }
    int32_t GetOpenUIOptionCount(int32_t) override { return 0; }
    const char* GetOpenUIOptionName(int32_t, int32_t) override { return ""; }
    const wchar_t* GetOpenUIOptionText(int32_t, int32_t) override { return L""; }
    int32_t FindOpenUIOption(int32_t, const char*) override { return -1; }
    const char* GetOpenUIOptionCode(int32_t, int32_t) override { return ""; }

    int32_t GetDefaultResolution() override { return 0; }
    int32_t GetResolutionCount() override { return 0; }
    void GetResolution(int32_t, int32_t* x, int32_t* y) override;
    int32_t FindResolution(double, double) override { return -1; }
    const wchar_t* GetResolutionText(int32_t) override { return L""; }
    const char* GetResolutionCode(int32_t) override { return ""; }
    const char* GetResolutionQuery() override { return query(); }

    int32_t GetColorModelCount() override { return 0; }
    int32_t GetDefaultColorModel() override { return 0; }
    int32_t GetColorModelId(int32_t) override { return 0; }
    int32_t FindColorModel(int32_t) override { return -1; }
    const wchar_t* GetColorModelText(int32_t) override { return L""; }
    const char* GetColorModelCode(int32_t) override { return ""; }
    const char* GetColorModelQuery() override { return query(); }

    int32_t GetInputSlotCount() override { return 0; }
    int32_t GetDefaultInputSlot() override { return 0; }
    const char* GetInputSlotName(int32_t) override { return ""; }
    int32_t FindInputSlot(const char*) override { return -1; }
    const wchar_t* GetInputSlotText(int32_t) override { return L""; }
    const char* GetInputSlotCode(int32_t) override { return ""; }
    const char* GetInputSlotQuery() override { return query(); }

    int32_t GetPageSizeCount() override { return 0; }
    int32_t GetDefaultPageSize() override { return 0; }
    const char* GetPageSizeName(int32_t) override { return ""; }
    int32_t FindPageSize(const char*) override { return -1; }
    const wchar_t* GetPageSizeText(int32_t) override { return L""; }
    const char* GetPageSizeCode(int32_t) override { return ""; }
    const char* GetPageSizeQuery() override { return query(); }
    const char* GetPageSizeInfo(int32_t, const char*) override { return ""; }
    const char* GetPageRegionCode(int32_t) override { return ""; }

    int32_t GetMediaTypeCount() override { return 0; }
    int32_t GetDefaultMediaType() override { return 0; }
    const char* GetMediaTypeName(int32_t) override { return ""; }
    int32_t FindMediaType(const char*) override { return -1; }
    const wchar_t* GetMediaTypeText(int32_t) override { return L""; }
    const char* GetMediaTypeCode(int32_t) override { return ""; }
    const char* GetMediaTypeQuery() override { return query(); }

    const char* GetMediaTypeInfo(int32_t, const char*) override { return ""; }
    // No page sizes: nothing is written.
    void GetImageableArea(int32_t, double*, double*, double*, double*) override {}
    const char* GetImageableAreaQuery() override { return query(); }
    void GetPaperDimension(int32_t, double*, double*) override {}
    bool GetPageSizeFlag(int32_t) override { return false; }
    int32_t GetPageSizeExtra() override { return 0; }
    void GetHWMargins(double* left, double* bottom, double* right, double* top) override;

    int32_t GetOutputBinCount() override { return 0; }
    int32_t GetDefaultOutputBin() override { return 0; }
    const char* GetOutputBinName(int32_t) override { return ""; }
    int32_t FindOutputBin(const char*) override { return -1; }
    const wchar_t* GetOutputBinText(int32_t) override { return L""; }
    const char* GetOutputBinCode(int32_t) override { return ""; }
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

    int32_t GetStapleLocationCount() override { return 0; }
    int32_t GetDefaultStapleLocation() override { return 0; }
    int32_t GetStapleLocationId(int32_t) override { return 3; }
    int32_t FindStapleLocation(int32_t) override { return -1; }
    const char* GetStapleLocationName(int32_t) override { return ""; }
    const wchar_t* GetStapleLocationText(int32_t) override { return L""; }
    const char* GetStapleLocationCode(int32_t) override { return ""; }
    const char* GetStapleLocationQuery() override { return query(); }

protected:
    ~StdPPDInfo() = default;

private:
    // The query of every option group: a single line feed.
    static const char* query() { return "\n"; }

    PPDHeader header_;
};
