#include "Win/platform/WinVEKLinkerImp.h"

#include "colour/VEKEngineFactory.h"
#include "colour/VEKLinker.h"
#include "foundation/ProgramPaths.h"
#include "foundation/StringConversion.h"
#include "foundation/TextCatalogue.h"
#include "foundation/osl_exception.h"

#include <string>

namespace {

[[noreturn]] void not_loaded() { throw osl_runtime_error(get_text(vek_not_loaded_text)); }

} // namespace

// The cancel flag is left alone here: it belongs to the link creation under
// way, which may be another stage's while this one loads the engine.
WinVEKLinkerImp::WinVEKLinkerImp() {
    std::wstring path;
    get_program_relative_path(path, vek::engine_file);
    if (!module_.open(path))
        not_loaded();
    bind();
    set_defaults();
}

WinVEKLinkerImp::~WinVEKLinkerImp() {
    if (!module_.is_open())
        return;
    delete_link();
    module_.close();
}

void WinVEKLinkerImp::bind() {
    for (int point = 0; point < vek::entry_point_count; ++point) {
        entry_points_[point] = module_.symbol(vek::entry_point_names[point]);
        if (entry_points_[point] == nullptr) {
            entry_points_ = {};
            module_.close();
            not_loaded();
        }
    }
}

void WinVEKLinkerImp::set_defaults() {
    const std::pair<vek::EntryPoint, int> defaults[] = {
        {vek::set_black_generation_choice, 0},
        {vek::set_black_generation_gcr_mode, 5},
        {vek::set_custom_gcr_slider_limit, 85},
        {vek::set_retain_integrity, 0},
        {vek::set_black_as_black_only, 1},
        {vek::set_black_ink_limit, 100},
        {vek::set_total_ink_limit, 265},
        {vek::set_log_errors_only, 1},
        {vek::set_display_cmm_progress_bar, 1},
        {vek::set_launch_cp_on_cmm_error, 0},
    };
    for (const auto& [point, value] : defaults)
        entry<VekSetIntFn>(point)(value);
    const std::wstring program = get_program_folder();
    entry<VekSetPathFn>(vek::set_cache_path)((program + L"VEK/Cached Links").c_str());
    entry<VekSetPathFn>(vek::set_cache_history_path)((program + L"VEK").c_str());
    entry<VekSavePreferencesFn>(vek::save_preferences)();
}

void WinVEKLinkerImp::delete_link() {
    if (link_ != nullptr)
        entry<VekLinkDeleteFn>(vek::link_delete)(link_);
    link_ = nullptr;
}

int32_t WinVEKLinkerImp::create_link(std::vector<std::wstring> profiles, int32_t intent, StdPoG* progress_stage) {
    int32_t result = 1;
    try {
        delete_link();
        if (profiles.size() <= size_t(vek::max_profiles)) {
            std::vector<std::string> narrow_paths;
            for (const std::wstring& profile : profiles)
                narrow_paths.push_back(narrow(profile));
            std::array<const char*, vek::max_profiles> path_array{};
            for (size_t i = 0; i < narrow_paths.size(); ++i)
                path_array[i] = narrow_paths[i].c_str();
            vek_progress_stage.store(progress_stage);
            const int intents[1] = {intent};
            link_ = entry<VekLinkCreateFn>(vek::link_create)(path_array.data(), int(narrow_paths.size()), intents, 1,
                                                             vek_progress_callback, vek::link_progress_tag);
            result = link_ == nullptr ? 1 : 0;
        }
    } catch (...) {
        // Whatever failed, the caller learns only that no link was made.
        result = 1;
    }
    vek_cancel_flag.store(nullptr);
    vek_progress_stage.store(nullptr);
    return result;
}

bool WinVEKLinkerImp::transform(const void* source, void* destination, int32_t count, int format) {
    return entry<VekLinkTransformColorsFn>(vek::link_transform_colors)(link_, source, format, destination, format,
                                                                       count, vek_progress_callback,
                                                                       vek::transform_tag) != 0;
}

bool WinVEKLinkerImp::transform_colors_16(const uint16_t* source, uint16_t* destination, int32_t count, int32_t,
                                          int32_t) {
    return transform(source, destination, count, vek::format_16_bit);
}

bool WinVEKLinkerImp::transform_colors_8(const uint8_t* source, uint8_t* destination, int32_t count, int32_t,
                                         int32_t) {
    return transform(source, destination, count, vek::format_8_bit);
}

void install_vek_engine() {
    set_vek_engine_factory([] { return std::unique_ptr<VEKLinkerImp>(new WinVEKLinkerImp()); });
}
