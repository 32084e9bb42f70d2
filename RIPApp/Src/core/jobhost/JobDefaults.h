#pragma once
// The defaults a new job-settings record starts from: those of a printer type
// and of the server's preferences, written over the record's own. An
// operation of the preferences that needs the job model, so it lives here, a
// layer above both, as a free function of the preferences object.
//
// Callers run after start-up has loaded the printer types: the input methods,
// the job log's entry for an unusable file, the named job set and job
// dialogs, the summary sheet and the alignment forms. Any thread; the
// preferences lock their own values.

class HalvionPrefs;
class IPrinterTypeAccess;
class JobSettings;

// Fills settings for type; without one, for the first registered printer type
// by name. With no printer type at all the printer's fields keep their values
// and the sharpness is 1. Creating the archive folder can raise its folder
// error.
void apply_job_defaults(HalvionPrefs& prefs, JobSettings& settings, IPrinterTypeAccess* type);
