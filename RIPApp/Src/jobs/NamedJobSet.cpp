/*
 * Keeps job settings records as archive files in one folder, the file name serving as the set's
 * name. The folder path and the default record are held in a process-wide run state, filled on
 * first use and dropped by reset_for_new_run. Default settings come from that state, then from the
 * default set's file, and last from the preferences, in which case the file is written anew.
 */
#include "jobs/NamedJobSet.h"

#include "core/HalvionPrefs.h"
#include "foundation/Archive.h"
#include "foundation/FileNames.h"
#include "foundation/FileUtilities.h"
#include "foundation/FolderPaths.h"
#include "foundation/PathNames.h"
#include "foundation/ProgramPaths.h"
#include "foundation/StringConversion.h"
#include "foundation/TextCatalogue.h"
#include "foundation/osl_exception.h"
#include "jobs/CoreServices_private.h"
#include "jobs/JobDefaults.h"
#include "jobs/JobSettings.h"

#include <exception>
#include <optional>

namespace {

constexpr uint32_t illegal_name_text = 947;

struct RunState {
    std::optional<std::wstring> folder;
    JobSettings defaults;
    bool defaults_loaded = false;
};

RunState& run_state() {
    // Built on first call, so no settings record is constructed during static initialisation.
    static RunState state;
    return state;
}

const std::wstring& folder() {
    RunState& state = run_state();
    // The path is found once and kept; a folder changed in the preferences is seen only after
    // reset_for_new_run.
    if (!state.folder) {
        if (the_prefs != nullptr) {
            state.folder = the_prefs->get_named_job_sets_folder(true);
        } else {
            // Without preferences the sets live beside the program, and the folder has to be
            // created here.
            std::wstring path;
            get_program_relative_path(path, L"Named Job Sets");
            create_folder(path);
            state.folder = path;
        }
    }
    return *state.folder;
}

std::wstring set_path(const std::wstring& file_name) {
    std::wstring path = folder();
    append_to_path(path, file_name);
    return path;
}

// One file of the folder: a typed name must not lead anywhere else.
bool is_set_file_name(const std::wstring& file_name) {
    // The two dot names are refused by themselves, since they mean the folder and its parent.
    return !file_name.empty() && file_name != L"." && file_name != L".." &&
           has_legal_name_chars(file_name);
}

} // namespace

void NamedJobSet::list(std::vector<std::wstring>& names) {
    names.clear();
    list_files(folder(), L"*.*", names);
}

bool NamedJobSet::exists(const std::wstring& file_name) {
    return file_exists(set_path(file_name));
}

// Failures are logged and give false instead of an exception. The settings may then be partly
// overwritten, so the caller must not go on using them as they are.
bool NamedJobSet::load(const std::wstring& file_name, JobSettings& settings) {
    try {
        Archive archive(set_path(file_name), true);
        settings.read(archive);
        // The three profiles just read are passed through their setters, so that whatever a setter
        // does besides storing also happens for a loaded record.
        settings.set_cmyk_link(settings.cmyk_link);
        settings.set_cmyk_source(settings.cmyk_source);
        settings.set_destination_profile(settings.destination_profile);
        return true;
    } catch (const osl_exception& error) {
        log_system_error(error.what());
    } catch (const std::exception& error) {
        log_system_error(widen(error.what()));
    }
    return false;
}

bool NamedJobSet::save(const std::wstring& file_name, const JobSettings& settings) {
    // An illegal name throws here, while remove answers it with false. Archive errors also reach
    // the caller, so false is not a result to wait for.
    if (!is_set_file_name(file_name))
        throw osl_runtime_error(get_text(illegal_name_text));
    Archive archive(set_path(file_name), false);
    settings.write(archive);
    archive.close();
    return true;
}

bool NamedJobSet::remove(const std::wstring& file_name) {
    return is_set_file_name(file_name) && delete_file_in(folder(), file_name);
}

void NamedJobSet::reset_for_new_run() {
    RunState& state = run_state();
    state.folder.reset();
    // The cached record must go together with the folder, or defaults from the old folder would
    // outlive the switch.
    state.defaults = JobSettings();
    state.defaults_loaded = false;
}

JobSettings get_default_job_settings() {
    RunState& state = run_state();
    if (!state.defaults_loaded) {
        // A new install has no default set yet: that is no error to log.
        state.defaults_loaded = NamedJobSet::exists(NamedJobSet::default_set_file) &&
                                NamedJobSet::load(NamedJobSet::default_set_file, state.defaults);
        if (!state.defaults_loaded) {
            // A failed load may have left part of the damaged file behind.
            state.defaults = JobSettings();
            if (the_prefs != nullptr)
                apply_job_defaults(*the_prefs, state.defaults, nullptr);
            // This replaces a damaged file as well as creating a first one. defaults_loaded stays
            // false, so the next call reads the file just saved.
            NamedJobSet::save(NamedJobSet::default_set_file, state.defaults);
        }
    }
    return state.defaults;
}

void set_default_job_settings(const JobSettings& settings) {
    RunState& state = run_state();
    // Changes only the copy in memory; the default set's file is left as it was.
    state.defaults = settings;
    state.defaults_loaded = true;
}
