#pragma once
// Page progress of band rendering, reported by the interpreter. Implemented
// by the server's PostScript processor.

#include "foundation/IHvUnknown.h"

#include <cstdint>

class IHvPSPageDevice;

class IHvBandProgress : public IHvUnknown {
public:
    static constexpr char interface_name_text[] = "IHvBandProgress";
    static constexpr const char* interface_name = interface_name_text;

    virtual void SetPageDevice(IHvPSPageDevice* page_device) = 0;
    virtual void BeginPage(int32_t, int32_t band_total) = 0;
    virtual void Reserved1(int32_t) = 0;
    virtual void SetProgress(int32_t done) = 0;
    virtual void Reserved2() = 0;
    virtual void Reserved3() = 0;

protected:
    ~IHvBandProgress() = default;
};
