#pragma once
// Interfaces whose names are part of the contract but which the server never
// asks any object for.

#include "foundation/IHvUnknown.h"

class IHvPrinterCalibration : public IHvUnknown {
public:
    static constexpr char interface_name_text[] = "IHvPrinterCalibration";
    static constexpr const char* interface_name = interface_name_text;

protected:
    ~IHvPrinterCalibration() = default;
};

class IHvScannerType : public IHvUnknown {
public:
    static constexpr char interface_name_text[] = "IHvScannerType";
    static constexpr const char* interface_name = interface_name_text;

protected:
    ~IHvScannerType() = default;
};

class IHvScanner : public IHvUnknown {
public:
    static constexpr char interface_name_text[] = "IHvScanner";
    static constexpr const char* interface_name = interface_name_text;

protected:
    ~IHvScanner() = default;
};

class IHvRGBOutput : public IHvUnknown {
public:
    static constexpr char interface_name_text[] = "IHvRGBOutput";
    static constexpr const char* interface_name = interface_name_text;

protected:
    ~IHvRGBOutput() = default;
};
