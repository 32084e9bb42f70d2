#pragma once
// The settings of one virtual press as the plug-in stores them in the
// printer's record, and what the press counts.
//
// Block (after the archive's byte-order word): version (int32, 1), the
// output folder (an int32 byte count and that many UTF-8 bytes), the status
// polls a job stays printing after its pages (int32), the failure mode
// (int32, Failure), the colour and grey pages printed (int32 each).

#include "foundation/IHvArchive.h"

#include <cstdint>
#include <string>

namespace virtual_press {

// A failure the press can be told to show, so that the server's handling of
// a failing press can be seen.
enum class Failure : int32_t {
    none = 0,
    // Jobs print, but the status polls report them failed.
    job = 1,
    // The page output refuses jobs with a printer error.
    output = 2,
};

struct Settings {
    // Where each page goes as a TIFF file, and the call journal.
    std::wstring output_folder;
    int32_t polls_until_done = 1;
    Failure failure = Failure::none;
    int32_t cmyk_pages = 0;
    int32_t gray_pages = 0;
};

void write_settings(IHvArchive& archive, const Settings& settings);
// A block that cannot be read leaves settings as they were; false then.
bool read_settings(IHvArchive& archive, Settings& settings);

} // namespace virtual_press
