// The folders of the preferences and the check that keeps a folder chosen for
// one purpose out of the server's own and the system's folders.
#include "core/HalvionPrefs.h"

#include "core/CoreObjects.h"
#include "core/WinHVPrefImp.h"
#include "foundation/FolderPaths.h"
#include "foundation/PathNames.h"
#include "foundation/ProgramPaths.h"
#include "foundation/osl_exception.h"
#include "platform/KernelPath.h"
#include "platform/Unicode.h"

#include <filesystem>

namespace {

// The system's folders a Linux user would not have the server fill: the root,
// the programs' folder and the libraries' folder.
constexpr const wchar_t* system_folders[] = {L"/", L"/usr", L"/usr/lib"};

// A folder path in the one form comparisons use: ".." and "." taken out,
// no trailing separator, case folded.
std::wstring comparable(const std::wstring& path) {
    std::filesystem::path p(platform::to_utf8(path));
    std::wstring text = platform::from_utf8(p.lexically_normal().generic_string());
    return platform::fold_case(platform::trim_trailing_slashes(text));
}

bool same_folder(const std::wstring& a, const std::wstring& b) {
    return comparable(a) == comparable(b);
}

bool begins_with_no_case(const std::wstring& path, const std::wstring& prefix) {
    return path.size() >= prefix.size() &&
           platform::equal_no_case(std::wstring_view(path).substr(0, prefix.size()), prefix);
}

} // namespace

std::wstring HalvionPrefs::repaired_folder(int folder) {
    auto& storage = hv_storage();
    const auto which = static_cast<WinHVPrefImp::Folder>(folder);
    std::wstring path = storage.get_folder_path(which);
    if (ensure_folder(platform::trim_trailing_slashes(path)) == folder_path_valid)
        return path;
    const wchar_t* fallback = WinHVPrefImp::folder_preferences[folder].default_value;
    try {
        storage.set_folder_path(which, fallback);
    } catch (const osl_exception&) {
        // The default serves this run even when it cannot be stored.
        return storage.resolve_relative(fallback);
    }
    return storage.get_folder_path(which);
}

std::wstring HalvionPrefs::get_saved_jobs_folder() {
    return repaired_folder(WinHVPrefImp::saved_jobs);
}
std::wstring HalvionPrefs::get_temp_files_folder() {
    return repaired_folder(WinHVPrefImp::temp_files);
}
std::wstring HalvionPrefs::get_riped_pages_folder() {
    return repaired_folder(WinHVPrefImp::riped_pages);
}

namespace {

std::wstring created_when_asked(std::wstring path, bool create) {
    if (create)
        create_folder(platform::trim_trailing_slashes(path));
    return path;
}

std::wstring relative_folder(const wchar_t* relative, const wchar_t* base_path) {
    std::wstring path;
    if (base_path != nullptr) {
        path = base_path;
        append_relative_path(path, relative);
    } else {
        get_program_relative_path(path, relative);
    }
    return path;
}

} // namespace

std::wstring HalvionPrefs::get_previews_folder(bool create) {
    return created_when_asked(hv_storage().get_preview_pages_path(), create);
}

std::wstring HalvionPrefs::get_varl_proofing_folder(bool create) {
    return created_when_asked(hv_storage().get_varl_proofing_path(), create);
}

std::wstring HalvionPrefs::get_archive_folder(bool create) {
    return created_when_asked(hv_storage().get_archive_path(), create);
}

std::wstring HalvionPrefs::get_named_job_sets_folder(bool create, const wchar_t* base_path) {
    return created_when_asked(relative_folder(L"Named Job Sets", base_path), create);
}

std::wstring HalvionPrefs::get_color_target_adjustments_folder(bool create,
                                                               const wchar_t* base_path) {
    constexpr const wchar_t* name = L"::Color:ColorTargetAdjustments";
    created_when_asked(relative_folder(name, base_path), create);
    return name;
}

// Folders are equal when they name the same place with or without a trailing
// separator, so a folder picked in a dialog (no separator) meets the stored
// folder values (with one).
int32_t HalvionPrefs::check_folder_use(const std::wstring& folder, int32_t kind) {
    WinHVPrefImp& storage = hv_storage();
    const std::wstring base = storage.get_base_folder();
    std::wstring colour_libraries;
    get_program_relative_path(colour_libraries, L"::Color:Libraries");

    if (same_folder(folder, base))
        return 1;
    if (begins_with_no_case(folder, base + L"Resource") ||
        begins_with_no_case(folder, base + L"PostScript Support"))
        return 1;
    if (same_folder(folder, base + L"PostScript Temp") || same_folder(folder, base + L"Fonts") ||
        same_folder(folder, colour_libraries))
        return 1;
    if (begins_with_no_case(folder, base + L"Plugins"))
        return 1;
    if (same_folder(folder, base + L"Configuration") ||
        same_folder(folder, base + L"Named Job Sets"))
        return 1;
    if (kind != 1 && same_folder(folder, get_saved_jobs_folder()))
        return 4;
    if (kind != 5 && same_folder(folder, get_previews_folder(true)))
        return 3;
    if (kind != 2 && same_folder(folder, get_riped_pages_folder()))
        return 2;
    if (kind != 4 && same_folder(folder, get_temp_files_folder()))
        return 5;
    if (is_varl_proofing_installed() && kind != 3 &&
        same_folder(folder, get_varl_proofing_folder(true)))
        return 7;
    std::vector<std::wstring> hot_folders;
    if (!use_input_list(
            [&](ICoreInputList& inputs) { hot_folders = inputs.folders_with_feature(3); }))
        log_missing_list(L"Input List");
    for (const auto& hot_folder : hot_folders)
        if (same_folder(folder, hot_folder))
            return 6;
    for (const wchar_t* system_folder : system_folders)
        if (same_folder(folder, system_folder))
            return 8;
    return 0;
}
