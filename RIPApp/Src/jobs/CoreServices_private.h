#pragma once
// What the job model takes from the application core: the configuration and
// job-archive folders of the preferences, the system log and random bytes.
// One place, so that each reaches the core's own service in one line.

#include <cstdint>
#include <span>
#include <string>

// The configuration folder, without a trailing separator.
std::wstring configuration_folder();
// The preferences' job-archive folder, created when missing; when it cannot
// be made, its path all the same.
std::wstring job_archive_folder();
// An error line in the system log; nothing while there is no system log.
void log_system_error(const std::wstring& text);
// Fills bytes from the process's random source; throws osl_runtime_error when
// none can be had.
void fill_random(std::span<uint8_t> bytes);
