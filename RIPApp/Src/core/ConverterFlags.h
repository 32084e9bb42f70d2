#pragma once
// The two process-wide flags of the converter input types, each a single
// atomic read and written without a lock.
//
// converter_busy_flag: true from the moment a converter type builds a job's
// source stage until the pipeline reports that stage done.
// ps_processor_present_flag: true from the construction to the destruction of
// the PostScript processor stage.
// A converter job goes on to its RIP only while both are false, so converter
// jobs are converted one at a time and never while a job is interpreted.

#include <atomic>

inline std::atomic<bool> converter_busy_flag{false};
inline std::atomic<bool> ps_processor_present_flag{false};
