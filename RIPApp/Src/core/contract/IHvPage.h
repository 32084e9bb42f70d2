#pragma once
// One rendered page over its raster file, as a printer plug-in sees it.
// Implemented by the server's print side.

#include "foundation/IHvUnknown.h"

#include <cstdint>

class IHvPage : public IHvUnknown {
public:
    static constexpr char interface_name_text[] = "IHvPage";
    static constexpr const char* interface_name = interface_name_text;

    // Closes any file open before; true when the file is open.
    virtual bool Open(const wchar_t* path) = 0;
    virtual void Close() = 0;
    virtual int32_t GetCompressionDataSize() = 0;
    virtual bool GetCompressionData(int32_t size, uint8_t* buffer) = 0;
    virtual void GetSize(int32_t* width, int32_t* height) = 0;
    virtual bool GetResolution(double* x, double* y) = 0;
    virtual bool HasImage() = 0;
    // Always false.
    virtual bool GetPageFlag() = 0;
    // Components per pixel: 1, 3 or 4 for one plane, else the plane count.
    virtual int32_t GetColorMode() = 0;
    // Sets *value to 0.
    virtual void GetPageValue(int32_t, uint16_t* value, int32_t) = 0;
    virtual int32_t GetStripInfo(int32_t* rows_per_strip, int32_t* largest_strip_bytes) = 0;
    virtual int32_t GetStripCount() = 0;
    virtual void GetStripSize(int32_t separation, int32_t strip, int32_t* lines,
                              int32_t* bytes) = 0;
    virtual bool ReadStrip(int32_t separation, int32_t strip, uint8_t* buffer) = 0;
    virtual bool ReadDecodedStrip(int32_t strip, uint8_t* buffer) = 0;
    virtual bool PrepareSeparation(int32_t separation, int32_t, int32_t) = 0;
    virtual bool Prepare(int32_t, int32_t) = 0;

protected:
    ~IHvPage() = default;
};
