#pragma once
// The PPD reader: what the server keeps of a printer type's PPD file.
//
// It takes a small part of the PPD grammar: the header texts, the resolution,
// colour-model, input-slot, page-size, media-type, output-bin and
// staple-location options with their defaults, page regions, paper
// dimensions, imageable areas and hardware margins, the *UIConstraints, the
// server's own "*%OslPaperSizeInfo" comment and the options of the group
// InstallableOptions. Every other line is passed over; no line is an error.
// Translation strings are read in the file's *LanguageEncoding; option code
// stays the file's bytes. A string that is not closed before the next keyword
// line gets a system-log error line naming the file and its line; the rest of
// the file is read.
// Numbers are read with "." as the decimal point, in the reading thread's own
// locale, which the read leaves as it found it. Any thread may read.
//
//     new HvObject<StdPPDInfo>(read_ppd_file(path))

#include "core/PPDData.h"

#include <cstddef>
#include <string>
#include <string_view>

// The most entries of one kind (page sizes, constraints, the choices of one
// installable option, ...) kept of a PPD: a bound against damaged files. The
// largest real files list some 9,000 constraints; ten times that leaves room
// for any printer.
inline constexpr size_t max_ppd_entries = 100000;

// The PPD file at path. A file that cannot be opened or read throws
// osl_runtime_error with catalogue text 0x7000C naming the path. Of a kind
// listed more than max_ppd_entries times the first ones are kept and the
// rest dropped, told once per kind by a system-log line (0x7000E).
PPDData read_ppd_file(const std::wstring& path);

// The same over a file's bytes; source names it in error lines and errors.
PPDData parse_ppd(std::string_view bytes, const std::wstring& source = L"");
