#pragma once
// RGBConverter: RGB pixels to CMYK through one device-link file (RGB in,
// CMYK out), evaluated pixel by pixel by the colour library. Owned by its
// stage; one thread at a time.

#include <cstdint>
#include <memory>
#include <string>

class iccDeviceLink;

class RGBConverter {
public:
    // Raises osl_runtime_error with catalogue text 182 when the file cannot
    // be opened, 183 when it is no device link from RGB to CMYK.
    explicit RGBConverter(const std::wstring& path);
    virtual ~RGBConverter();
    RGBConverter(const RGBConverter&) = delete;
    RGBConverter& operator=(const RGBConverter&) = delete;

    // count pixels of R, G, B into count pixels of C, M, Y, K; nothing for a
    // count below 1. osl_runtime_error "RGBConverter " and catalogue text
    // 184 when the link fails on a pixel.
    void convert(const uint8_t* rgb, uint8_t* cmyk, int32_t count);

private:
    std::unique_ptr<iccDeviceLink> link_;
};
