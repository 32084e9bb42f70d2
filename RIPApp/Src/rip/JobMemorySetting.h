#pragma once
// How much memory one job may take in the PostScript interpreter, from the
// server's settings in the registry store, for shops whose jobs need more
// (or less) than the interpreter's own bound:
//   "PostScriptJobMemory" (32-bit) megabytes.
// Absent: nothing, and the interpreter keeps its own bound. A value below
// 64 MB, which no interpreter starts in, gets an error line in the system
// log and counts as absent. Any thread; never throws.

#include <cstdint>
#include <optional>

inline constexpr int32_t least_job_memory_mb = 64;

// The bytes the setting allows.
std::optional<uint64_t> read_job_memory_setting();
