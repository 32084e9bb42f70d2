#pragma once
// HvPage: one rendered page as a printer plug-in sees it (IHvPage), opened
// over its HVF page file: size, resolution, colour mode, the compression
// data block, and the strips of a directory, stored or decoded. A composite
// page has one directory; a separated page one per plate, which
// PrepareSeparation selects (IHvPagePlates tells the two apart).
//
// Open never throws: a page that cannot be opened answers false and stays
// closed. The strip slots trust their strip index (one below the strip count
// of the current directory); read errors of the file reach the caller as
// the container's exceptions.
//
// Made as HvObject<HvPage> per page by the print stage, handed to the
// plug-in for one OutputPage call; one thread at a time. The last Release
// closes the file.

#include "core/contract/IHvPage.h"
#include "core/contract/IHvPagePlates.h"
#include "hvf/TIFFFile.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TIFFUtil;

class HvPage : public IHvPage, public IHvPagePlates {
public:
    HvPage();

    bool Open(const wchar_t* path) override;
    void Close() override;
    int32_t GetCompressionDataSize() override;
    bool GetCompressionData(int32_t size, uint8_t* buffer) override;
    void GetSize(int32_t* width, int32_t* height) override;
    bool GetResolution(double* x, double* y) override;
    bool HasImage() override;
    bool GetPageFlag() override { return false; }
    // One directory: 1 grey, 3 RGB, 4 CMYK by its photometric tag, 0 for
    // another; several: their number; none: 0.
    int32_t GetColorMode() override;
    void GetPageValue(int32_t, uint16_t* value, int32_t) override;
    int32_t GetStripInfo(int32_t* rows_per_strip, int32_t* largest_strip_bytes) override;
    int32_t GetStripCount() override;
    void GetStripSize(int32_t separation, int32_t strip, int32_t* lines, int32_t* bytes) override;
    bool ReadStrip(int32_t separation, int32_t strip, uint8_t* buffer) override;
    // Decodes a strip of the current directory into rows of its own layout:
    // 4 bytes a pixel for CMYK, 3 for RGB, 1 for grey and for a plate.
    bool ReadDecodedStrip(int32_t strip, uint8_t* buffer) override;
    bool PrepareSeparation(int32_t separation, int32_t, int32_t) override;
    bool Prepare(int32_t, int32_t) override;

    int32_t GetPlateCount() override;

    // "IHvUnknown", "IHvPage" and "IHvPagePlates".
    void* find_interface(const char* const& name);

protected:
    virtual ~HvPage();

private:
    // Reads directory n's strip tables unless n is current.
    void select_directory(int32_t n);
    // Selects the separation's directory when the file has several.
    void select_separation(int32_t separation);
    void make_strip_buffer();
    int32_t largest_strip_bytes() const;
    int32_t page_height();
    // Bytes a pixel of the current directory, by its photometric tag.
    int32_t bytes_per_pixel();

    TIFFFile file_;
    std::unique_ptr<TIFFUtil> util_;
    int32_t directory_ = -1;
    int32_t rows_per_strip_ = 0;
    int32_t strip_count_ = 0;
    std::vector<uint32_t> strip_offsets_;
    std::vector<uint32_t> strip_byte_counts_;
    std::vector<uint8_t> strip_buffer_;
    std::vector<uint8_t> line_buffer_;
};
