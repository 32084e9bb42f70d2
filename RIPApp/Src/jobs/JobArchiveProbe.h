#pragma once
// Whether a file opens as a job archive for reading. The file identification
// asks this so that an archive dropped as a print file is refused by name.
//
// This is the opening step of the archive reader reduced to the fixed header:
// the 8-byte signature, the byte-order word, and the offset of the first
// directory, which must be 0 (an archive still being written) or leave room
// for a directory inside the file. It is replaced by opening the archive with
// its reader once that exists. Never throws; any thread.

#include <string>

bool opens_as_job_archive(const std::wstring& path);
