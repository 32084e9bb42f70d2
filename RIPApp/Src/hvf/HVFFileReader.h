#pragma once
// HVFFileReader: reads what a job needs from an HVF page file submitted as a
// job of its own: its size, resolution, settings record, texts and
// compression data, all from IFD 0. It opens the file for reading on
// construction (only files with the private header; a standard TIFF is the
// container's 0x60011) and closes it when destroyed. One thread.
//
// Failures are osl_runtime_error whose texts name the file (0x6000E), and
// the container's errors.

#include "hvf/TIFFFile.h"

#include <cstdint>
#include <string>
#include <vector>

class HVFFileReader {
public:
    // A file without IFDs is 0x60002.
    explicit HVFFileReader(const std::wstring& path);

    // Tags 256 and 257.
    void get_size(int32_t& width, int32_t& length);
    // Dots per inch (see PageResolution_private.h); the unit tag 296, which
    // must be present (0x6000A).
    int32_t get_resolution(double& x_dpi, double& y_dpi);
    // With tag 32774 (the strips are the printer type's own coding), the data
    // block of tag 32775, false when that is missing; without it, no block.
    bool get_compression_data(std::vector<uint8_t>& block);
    // The settings record of tag 32769: 0x80001 when absent, 0x80002 when it
    // cannot be read.
    void get_settings_block(std::vector<uint8_t>& block);
    // A text tag; empty when absent.
    std::wstring get_text(uint16_t tag);

private:
    std::wstring prefix() const;
    std::vector<uint8_t> read_bytes(uint16_t tag);

    std::wstring path_;
    TIFFFile file_;
};
