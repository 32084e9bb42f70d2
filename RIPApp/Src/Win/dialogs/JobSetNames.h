#pragma once
// What the named job set dialogs share of the sets' names and store: a
// set's file is its name and ".ujp"; the two fixed entries of the list
// (texts 426 and 427) are names no set may take; and the store's failures
// are shown over the dialog and written to the system log, never left
// unsaid.
//
// User-interface thread only.

#include <cstdint>
#include <string>
#include <vector>

class JobSettings;
class QWidget;

inline constexpr const wchar_t* job_set_extension = L".ujp";
// The list's fixed entries: the factory defaults, the default job set.
inline constexpr int32_t factory_defaults_text = 426;
inline constexpr int32_t default_job_set_text = 427;

// Without the white space at either end.
std::wstring trimmed_name(const std::wstring& text);
// The name of one of the two fixed entries, without case.
bool is_reserved_set_name(const std::wstring& name);

// The file names of the sets' folder; false, after telling why, when the
// folder cannot be listed.
bool list_job_set_files(QWidget* owner, std::vector<std::wstring>& files);
// Whether a set file name + ".ujp" exists, without case. False, after
// telling why, when that cannot be known: answers through taken.
bool find_job_set_name(QWidget* owner, const std::wstring& name, bool& taken);
// Writes the set; false, after telling why, when it could not be written.
bool save_job_set(QWidget* owner, const std::wstring& file, const JobSettings& settings);
// The preferences' factory defaults over settings, for the first printer
// type.
void apply_factory_defaults(JobSettings& settings);
// Writes the default job set from the factory defaults when its file is
// missing; false, after telling why, when that could not be done.
bool keep_default_job_set(QWidget* owner);
// A warning box with text over owner, and the same line in the system log.
void report_job_set_failure(QWidget* owner, const std::wstring& text);
