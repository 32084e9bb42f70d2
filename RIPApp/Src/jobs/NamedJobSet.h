#pragma once
// Named job sets: JobSettings records saved under a name the operator chose,
// one Archive file per set in the folder "Named Job Sets" below the program
// folder. Every operation takes the set's file name with its extension; the
// dialogs add ".ujp" to the names the operator sees. The set file
// "zelsdp.ujp" holds the server's default job settings.
//
// The folder's path is asked for (and the folder made) at the first use of
// any operation and kept for the rest of the run; so are the default settings
// once they have been loaded from their file.
//
// Threads: the user-interface thread only; the kept path and default
// settings have no lock.

#include <string>
#include <vector>

class JobSettings;

class NamedJobSet {
public:
    // The set file of the server's default job settings.
    static constexpr const wchar_t* default_set_file = L"zelsdp.ujp";

    // Empties names, then appends the names of all plain files of the folder,
    // extensions included.
    static void list(std::vector<std::wstring>& names);
    static bool exists(const std::wstring& file_name);
    // Reads the set into settings and sets its three profiles again through
    // their setters, which renew the descriptions from this server's
    // profiles. A set that cannot be read is an error line in the system log
    // and false; settings may then hold what was read before the failure.
    static bool load(const std::wstring& file_name, JobSettings& settings);
    // Writes the set in the local stored form, replacing a set of that name
    // only once the new one is complete. A name that is empty, "." or "..",
    // or holds a character file names may not hold raises osl_runtime_error
    // (catalogue text 947); the archive's failures pass out.
    static bool save(const std::wstring& file_name, const JobSettings& settings);
    // Deletes the set file; false when it cannot be deleted, is missing, or
    // the name is not one save accepts.
    static bool remove(const std::wstring& file_name);

    // Forgets the kept folder and the loaded default settings, as at program
    // start: for a server started again in the same process.
    static void reset_for_new_run();
};

// A copy of the server's default job settings: read from "zelsdp.ujp" once a
// run; while that file cannot be read, built from the factory defaults of the
// first printer type and the preferences (apply_job_defaults) and written to
// it, so that the next call reads it (a file not made yet is
// no error line). The failures of writing
// the file pass out.
JobSettings get_default_job_settings();
// The default job settings from now on, without reading their file again:
// the default set was just saved with them.
void set_default_job_settings(const JobSettings& settings);
