#pragma once
// What the settings' printer type says about the finishing choices the job
// texts show; each false while the type is not loaded.

class JobSettings;

// The type duplexes with the settings' input slot, media and page size.
bool duplex_applies(const JobSettings& settings);
// The type answers HvHasCalibration (10).
bool calibration_applies(const JobSettings& settings);
// The type answers HvHasStapler (17) with 1 or more.
bool stapling_applies(const JobSettings& settings);
