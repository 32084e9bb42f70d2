#pragma once
// Whether a file opens as a job archive for reading. The file identification
// asks this so that an archive dropped as a print file is refused by name.
//
// The archive reader decides: the header, the whole directory chain bounded
// by the file, and a job's directory of a version this server reads, with a
// job record in it. An archive still being written has no directories yet and
// does not open. Never throws; any thread.

#include <string>

bool opens_as_job_archive(const std::wstring& path);
