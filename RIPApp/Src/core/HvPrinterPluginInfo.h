#pragma once
// HvPrinterPluginInfo: the printer information object handed to printer,
// converter and input-method plug-ins, used as HvObject<HvPrinterPluginInfo>.
// Its primary face is the PPD of one printer type (a copy, so later changes
// of the type's PPD never reach it); its IHvPrinterInfo face names one
// printer of that type by id, 0 when the object stands for the type only.
//
// The printer's names are read from the printer list at each call, from a
// copy of the printer; any thread may ask.

#include "core/StdPPDInfo.h"
#include "core/contract/IHvPrinterInfo.h"

#include <cstdint>

class HvPrinterInfo : public IHvPrinterInfo {
public:
    explicit HvPrinterInfo(int32_t printer_id) : printer_id_(printer_id) {}

    int32_t get_printer_id() const { return printer_id_; }

    // Both texts are cut to capacity - 1 characters and terminated; empty
    // when no printer has the id or there is no printer list.
    void GetPrinterName(wchar_t* buffer, int32_t capacity) override;
    // The name of the printer's type, the key under which the type is
    // registered.
    void GetPrinterTypeName(wchar_t* buffer, int32_t capacity) override;

protected:
    ~HvPrinterInfo() = default;

private:
    int32_t printer_id_;
};

class HvPrinterPluginInfo : public StdPPDInfo, public HvPrinterInfo {
public:
    // Copies the PPD part; printer_id 0 when no printer is meant.
    HvPrinterPluginInfo(const StdPPDInfo& ppd, int32_t printer_id);

    void* QueryInterface(const char* const& name) override = 0;
    void AddRef() override = 0;
    void Release() override = 0;

    // "IHvUnknown" (the server's own constant) and "IHvPrinterInfo" answer the
    // printer face, "IHvPPDInfo" the PPD face.
    void* find_interface(const char* const& name);

    IHvPrinterInfo* get_printer_info() { return this; }

protected:
    ~HvPrinterPluginInfo() = default;
};
