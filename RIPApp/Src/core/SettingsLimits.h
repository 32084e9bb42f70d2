#pragma once
// What an input type may force in a job's settings record when it restricts
// the record to what the type permits.
//
// The record (JobSettings) belongs to the job model, a layer above the core;
// the core's input types restrict it through limit_settings, which the job
// model's library carries out. The job model makes itself known when its
// settings code is linked into the program (any program that has a record to
// restrict has it), before main runs.

class JobSettings;

struct SettingsLimits {
    bool anti_aliasing_off = false; // anti-aliasing becomes its first choice (1)
    bool upright = false;           // rotation becomes upright (2)
    bool no_scale_to_fit = false;   // scale-to-fit is switched off
    bool unit_scale = false;        // the scale becomes 1.0
};

using SettingsLimiter = void (*)(JobSettings& settings, const SettingsLimits& limits);

// Set once by the job model's library.
void set_settings_limiter(SettingsLimiter limiter);

// Forces the limits on settings; throws osl_logic_error when no job model is
// linked in to do it.
void limit_settings(JobSettings& settings, const SettingsLimits& limits);
