#pragma once
// The defaults a new job-settings record starts from: those of a printer type
// and of the server's preferences, written over the record's own.

class HalvionPrefs;
class IPrinterTypeAccess;
class JobSettings;

// Writes the defaults of type and of prefs into settings: type's, or without
// one the first registered printer type's by name; with no printer type at
// all the printer's fields keep their values and the sharpness is 1. Fields
// it does not set keep theirs. Creating the archive folder can raise its
// folder error.
void apply_job_defaults(HalvionPrefs& prefs, JobSettings& settings, IPrinterTypeAccess* type);
