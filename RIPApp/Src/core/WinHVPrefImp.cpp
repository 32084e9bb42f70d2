#include "core/WinHVPrefImp.h"

#include "core/HalvionPrefs.h"
#include "foundation/FileUtilities.h"
#include "foundation/PathNames.h"
#include "foundation/ProgramPaths.h"
#include "foundation/TextCatalogue.h"
#include "foundation/osl_exception.h"
#include "platform/FolderOps.h"
#include "platform/KernelPath.h"

#include <atomic>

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

void WinHVPrefImp::set_owner(Prefs* owner) {
    owner_ = owner;
}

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

namespace {

constexpr uint32_t folder_not_stored_text = 1051;

std::atomic<std::chrono::milliseconds::rep> lock_wait_ms{WinHVPrefImp::folder_lock_wait.count()};

} // namespace

void WinHVPrefImp::set_folder_lock_wait(std::chrono::milliseconds wait) {
    lock_wait_ms = wait.count() > 0 ? wait.count() : folder_lock_wait.count();
}

void WinHVPrefImp::set_folder_path(Folder folder, const std::wstring& value) {
    set_folder_paths({{folder, value}});
}

void WinHVPrefImp::set_folder_paths(const std::vector<std::pair<Folder, std::wstring>>& values) {
    if (!folder_lock_.try_enter_for(std::chrono::milliseconds(lock_wait_ms.load())))
        throw osl_runtime_error(get_text(folder_not_stored_text));
    CriticalSectionGuard guard(&folder_lock_);
    const std::array<std::wstring, folder_count> before = folders_;
    size_t written = 0;
    for (; written < values.size(); ++written) {
        const auto& [folder, value] = values[written];
        if (!set_string(folder_preferences[folder].key, value))
            break;
        folders_[folder] = value;
    }
    if (written == values.size())
        return;
    // Those written go back, so that the store keeps the folders it had.
    for (size_t i = 0; i < written; ++i) {
        const Folder folder = values[i].first;
        set_string(folder_preferences[folder].key, before[folder]);
    }
    folders_ = before;
    throw osl_runtime_error(get_text(folder_not_stored_text));
}

std::wstring WinHVPrefImp::resolve_relative(const std::wstring& name) {
    CriticalSectionLock guard(folder_lock_);
    return base_folder_ + name;
}

std::wstring WinHVPrefImp::get_base_folder() {
    CriticalSectionLock guard(folder_lock_);
    return base_folder_;
}
