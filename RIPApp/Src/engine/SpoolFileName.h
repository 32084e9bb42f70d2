#pragma once
// The spool file a streamed job's data is written to. The name a stream
// carries comes from outside (a hot folder, a network spooler), so only its
// last path component is used, with the characters a file name may not hold
// replaced; the job id keeps it apart from every other job's file, and the
// result always lies directly inside the folder.

#include <cstdint>
#include <string>

// folder + "<name> - <id, eight digits>.ps"; a name that is empty or only
// dots after the repair becomes "Job".
std::wstring make_spool_file_path(const std::wstring& folder, const std::wstring& stream_name, int32_t job_id);
