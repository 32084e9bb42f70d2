#pragma once
// The PPD reader: what the server keeps of a printer type's PPD file.
//
// It takes a small part of the PPD grammar: the header texts, the resolution,
// colour-model, input-slot, page-size, media-type, output-bin and
// staple-location options with their defaults, page regions, paper
// dimensions, imageable areas and hardware margins, the *UIConstraints, the
// server's own "*%OslPaperSizeInfo" comment and the options of the group
// InstallableOptions. Every other line is passed over; no line is an error.
// Numbers are read with "." as the decimal point, in the reading thread's own
// locale, which the read leaves as it found it. Any thread may read.
//
//     new HvObject<StdPPDInfo>(read_ppd_file(path))

#include "core/PPDData.h"

#include <string>
#include <string_view>

// The PPD file at path. A file that cannot be opened or read throws
// osl_runtime_error with catalogue text 0x7000C naming the path.
PPDData read_ppd_file(const std::wstring& path);

// The same over a file's bytes.
PPDData parse_ppd(std::string_view bytes);
