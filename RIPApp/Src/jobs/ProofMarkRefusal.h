#pragma once
// Why the proof mark the settings ask for will not print: it prints only on
// the press model's proofing media and through an approved colour path
// (Job::proof_mark_applies). The settings' own facts decide, whatever the
// job's colour turns out to be; the job's own check still follows its
// colour. The Colour page and the Summary page say it beside the setting.

#include <string>

class JobSettings;

// Empty when the settings do not ask for the mark, or when it prints.
std::wstring proof_mark_refusal(const JobSettings& settings);
