#pragma once
// The coding of raster strips in page files. The server's run-length coder
// implements it; printer types may offer their own.

#include "foundation/IHvUnknown.h"

#include <cstdint>

class IHvCompression : public IHvUnknown {
public:
    static constexpr char interface_name_text[] = "IHvCompression";
    static constexpr const char* interface_name = interface_name_text;

    virtual void Reserved1(int32_t) = 0;
    virtual int32_t GetLinesPerStrip(int32_t width, int32_t bytes_per_pixel) = 0;
    // The largest coded size of lines lines.
    virtual int32_t GetMaxSize(int32_t width, int32_t bytes_per_pixel, int32_t lines) = 0;
    // Once per page.
    virtual bool Prepare(int32_t size, int32_t bytes_per_pixel, int32_t) = 0;
    // Both answer, and store through coded_length, the bytes written.
    virtual int32_t CompressCMYK(int32_t width, int32_t lines, uint8_t** line_pointers,
                                 uint8_t* output, int32_t* coded_length) = 0;
    virtual int32_t CompressGray(int32_t bytes_per_line, int32_t lines, uint8_t** line_pointers,
                                 uint8_t* output, int32_t* coded_length) = 0;
    virtual void Reserved2(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) = 0;
    // The size of a data block to be stored with the page; 0 for none.
    virtual int32_t GetDataSize() = 0;
    virtual void GetData(uint8_t* buffer) = 0;

protected:
    ~IHvCompression() = default;
};
