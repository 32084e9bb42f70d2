#pragma once
// RLECompression: the server's own strip coding of HVF page files, PackBits
// rows (PackBits.h): one row per line of grey or separation data, four rows
// (C, M, Y, K) per CMYK line. Made as HvObject<RLECompression>; one page
// file writer uses it at a time. It keeps one work buffer of a line's channel
// for the CMYK coder, made by Prepare.

#include "core/contract/IHvCompression.h"

#include <memory>

class RLECompression : public IHvCompression {
public:
    // "IHvUnknown" and "IHvCompression".
    void* find_interface(const char* const& name);

    void Reserved1(int32_t) override {}
    // As many lines as take 1 MiB.
    int32_t GetLinesPerStrip(int32_t width, int32_t bytes_per_pixel) override;
    // lines x bytes per pixel coded rows of width bytes at their largest.
    int32_t GetMaxSize(int32_t width, int32_t bytes_per_pixel, int32_t lines) override;
    // Makes the work buffer for more than one byte a pixel; false when it
    // cannot be had.
    bool Prepare(int32_t width, int32_t bytes_per_pixel, int32_t lines) override;
    int32_t CompressCMYK(int32_t width, int32_t lines, uint8_t** line_pointers, uint8_t* output,
                         int32_t* coded_length) override;
    int32_t CompressGray(int32_t width, int32_t lines, uint8_t** line_pointers, uint8_t* output,
                         int32_t* coded_length) override;
    void Reserved2(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override {}
    // No data block.
    int32_t GetDataSize() override { return 0; }
    void GetData(uint8_t*) override {}

protected:
    virtual ~RLECompression() = default;

private:
    std::unique_ptr<uint8_t[]> work_;
    int32_t work_size_ = 0;
};
