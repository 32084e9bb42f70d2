#pragma once
// A printer driver: one object per "PrinterType" registration. Implemented by
// printer plug-ins.

#include "foundation/IHvUnknown.h"

#include <cstdint>

class IHvPrinter;

class IHvPrinterType : public IHvUnknown {
public:
    static constexpr char interface_name_text[] = "IHvPrinterType";
    static constexpr const char* interface_name = interface_name_text;

    // The server passes a buffer of 32 characters; the name names the type's
    // PPD file.
    virtual void GetName(wchar_t* buffer, int32_t capacity) = 0;
    // Not called by the server.
    virtual void Reserved1() = 0;
    virtual void GetDescription(wchar_t* buffer, int32_t capacity) = 0;
    // An id of HvPrinterFeatures.h; 0 when the type lacks the feature.
    virtual int32_t GetFeature(int32_t id) = 0;
    // info is the printer information object (IHvPPDInfo with IHvPrinterInfo)
    // for the new printer; a plug-in that keeps it adds a reference. One
    // reference to the new instance for the caller, or null.
    virtual IHvPrinter* CreatePrinter(IHvUnknown* info) = 0;
    // The press model the type is made for, and a second text, each into a
    // narrow buffer of the capacity given (the server passes 28 and 12
    // bytes); both come back terminated within their capacity.
    virtual void GetModelStrings(char* model, int32_t model_capacity, char* second,
                                 int32_t second_capacity) = 0;
    // An object to be asked for IHvCompression, or null; the caller releases
    // it.
    virtual IHvUnknown* GetCompression() = 0;
    // A text of the type's own by id into a wide buffer of the capacity
    // given, terminated within it; empty for an id the type has no text
    // for. Id 1 (the server passes 512 characters) is the notice shown when
    // a proof without CMYK link is chosen on a type that answers
    // HvWarnIfUncorrected.
    virtual void GetText(int32_t id, wchar_t* buffer, int32_t capacity) = 0;

protected:
    ~IHvPrinterType() = default;
};
