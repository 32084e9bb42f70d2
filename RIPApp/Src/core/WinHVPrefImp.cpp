#include "core/WinHVPrefImp.h"

#include "core/HalvionPrefs.h"
#include "foundation/FileUtilities.h"
#include "foundation/PathNames.h"
#include "foundation/ProgramPaths.h"
#include "platform/FolderOps.h"
#include "platform/KernelPath.h"

const std::array<WinHVPrefImp::FolderPreference, WinHVPrefImp::folder_count>
    WinHVPrefImp::folder_preferences = {{
        {L"SavedJobsPath", L"Saved Jobs/"},
        {L"TempFilesPath", L"Temp Files/"},
        {L"PreviewPagesPath", L"Previews/"},
        {L"RIPedPagesPath", L"RIP'ed Pages/"},
        {L"VarlProofingPath", L"VarlProofing/"},
        {L"ArchivePath", L"Archived Jobs/"},
    }};

WinHVPrefImp::WinHVPrefImp(const wchar_t* base_path) {
    if (base_path != nullptr) {
        std::wstring folder, base, extension;
        split_path(base_path, folder, base, extension);
        base_folder_ = folder;
    } else {
        base_folder_ = get_program_folder();
    }
    if (base_folder_.empty() || !is_path_separator(base_folder_.back()))
        base_folder_ += L'/';
}

WinHVPrefImp::WinHVPrefImp(const WinHVPrefImp& source, bool) : WinHVPrefImp(nullptr) {
    base_folder_ = source.base_folder_;
    folders_ = source.folders_;
}

std::unique_ptr<PrefImp> WinHVPrefImp::clone() {
    CriticalSectionLock guard(folder_lock_);
    return std::unique_ptr<PrefImp>(new WinHVPrefImp(*this, true));
}

void WinHVPrefImp::set_owner(Prefs* owner) { owner_ = owner; }

bool WinHVPrefImp::is_absolute_folder_value(const std::wstring& value) {
    return !value.empty() && value.front() == L'/';
}

std::wstring WinHVPrefImp::resolve(const std::wstring& value) const {
    return is_absolute_folder_value(value) ? value : base_folder_ + value;
}

void WinHVPrefImp::after_load() {
    const bool varl_installed = HalvionPrefs::is_varl_proofing_installed();
    {
        CriticalSectionLock guard(folder_lock_);
        for (int f = 0; f < folder_count; ++f) {
            if (f == varl_proofing && !varl_installed)
                continue;
            const auto& preference = folder_preferences[f];
            folders_[f] = get_string(preference.key);
            if (folders_[f].empty()) {
                folders_[f] = preference.default_value;
                set_string(preference.key, folders_[f]);
            }
        }
    }
    for (Folder f : {riped_pages, temp_files, saved_jobs, varl_proofing, archive}) {
        if (f == varl_proofing && !varl_installed)
            continue;
        const std::wstring path = platform::trim_trailing_slashes(get_folder_path(f));
        if (!file_exists(path))
            platform::make_folder(path);
    }
}

std::wstring WinHVPrefImp::get_folder_path(Folder folder) {
    CriticalSectionLock guard(folder_lock_);
    return resolve(folders_[folder]);
}

void WinHVPrefImp::set_folder_path(Folder folder, const std::wstring& value) {
    CriticalSectionLock guard(folder_lock_);
    folders_[folder] = value;
    set_string(folder_preferences[folder].key, value);
}

std::wstring WinHVPrefImp::resolve_relative(const std::wstring& name) {
    CriticalSectionLock guard(folder_lock_);
    return base_folder_ + name;
}

std::wstring WinHVPrefImp::get_base_folder() {
    CriticalSectionLock guard(folder_lock_);
    return base_folder_;
}
