#pragma once
// The server's preference storage: the registry values of WinPrefImp and the
// six folder preferences, resolved against a base folder.
//
// A folder value is absolute when it begins with "/"; any other is relative to
// the base folder. Values end with "/", as the defaults do. The folder lock
// guards the folder values and the base folder; a setter takes it and then,
// inside it, the registry lock. A setter waits for the folder lock at most
// folder_lock_wait; then, or when the registry refuses a value, it throws
// osl_runtime_error with catalogue text 1051 and leaves every folder as it was.

#include "core/WinPrefImp.h"

#include <array>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

class WinHVPrefImp : public WinPrefImp {
public:
    // The six folder preferences, in the order after_load reads them.
    enum Folder {
        saved_jobs,
        temp_files,
        preview_pages,
        riped_pages,
        varl_proofing,
        archive,
        folder_count
    };

    struct FolderPreference {
        const wchar_t* key;
        const wchar_t* default_value;
    };
    static const std::array<FolderPreference, folder_count> folder_preferences;

    // base_path: a file path whose folder part becomes the base folder; null
    // takes the program folder. Throws CKey::open_failed as WinPrefImp does.
    explicit WinHVPrefImp(const wchar_t* base_path);

    // Reads the folder values, writing back the default of each that is absent
    // or empty, and creates the folders (one level; failures ignored). The
    // add-on proofing folder takes part only when that option is installed.
    void after_load() override;
    void after_commit(uint32_t dirty_set) override {}
    void after_reset() override {}
    // A storage of the program folder's key carrying this one's base folder and
    // folder values.
    std::unique_ptr<PrefImp> clone() override;
    void set_owner(Prefs* owner) override;
    Prefs* get_owner() const { return owner_; }

    // The resolved folder: the value when absolute, else base folder + value.
    std::wstring get_folder_path(Folder folder);
    static constexpr std::chrono::milliseconds folder_lock_wait{20000};
    // Tests shorten the wait; zero restores folder_lock_wait.
    static void set_folder_lock_wait(std::chrono::milliseconds wait);

    // Stores the value and writes it at once.
    void set_folder_path(Folder folder, const std::wstring& value);
    // Stores and writes the values all together, or none of them.
    void set_folder_paths(const std::vector<std::pair<Folder, std::wstring>>& values);
    // The folder lock, for a caller that must hold the folders still.
    CriticalSection& folder_lock() { return folder_lock_; }

    std::wstring get_saved_jobs_path() { return get_folder_path(saved_jobs); }
    std::wstring get_temp_files_path() { return get_folder_path(temp_files); }
    std::wstring get_preview_pages_path() { return get_folder_path(preview_pages); }
    std::wstring get_riped_pages_path() { return get_folder_path(riped_pages); }
    std::wstring get_varl_proofing_path() { return get_folder_path(varl_proofing); }
    std::wstring get_archive_path() { return get_folder_path(archive); }
    void set_saved_jobs_path(const std::wstring& value) { set_folder_path(saved_jobs, value); }
    void set_temp_files_path(const std::wstring& value) { set_folder_path(temp_files, value); }
    void set_riped_pages_path(const std::wstring& value) { set_folder_path(riped_pages, value); }
    void set_varl_proofing_path(const std::wstring& value) {
        set_folder_path(varl_proofing, value);
    }
    void set_archive_path(const std::wstring& value) { set_folder_path(archive, value); }

    // The base folder followed directly by name, not normalised.
    std::wstring resolve_relative(const std::wstring& name);
    // The base folder, ending with "/".
    std::wstring get_base_folder();

    static bool is_absolute_folder_value(const std::wstring& value);

private:
    WinHVPrefImp(const WinHVPrefImp& source, bool);

    std::wstring resolve(const std::wstring& value) const;

    CriticalSection folder_lock_;
    Prefs* owner_ = nullptr;
    std::wstring base_folder_;
    std::array<std::wstring, folder_count> folders_;
};
