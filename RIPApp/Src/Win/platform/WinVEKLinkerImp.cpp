#include "Win/platform/WinVEKLinkerImp.h"

#include "colour/VEKEngineFactory.h"
#include "colour/VEKLinker.h"
#include "foundation/ProgramPaths.h"
#include "foundation/StringConversion.h"
#include "foundation/TextCatalogue.h"
#include "foundation/osl_exception.h"
#include "platform/DynamicLibrary.h"
#include "platform/KernelPath.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <utility>

namespace {

[[noreturn]] void not_loaded() {
    throw osl_runtime_error(get_text(vek_not_loaded_text));
}

// An engine library as this process holds it: loaded the first time an
// instance asks for it and kept until the process ends, so that no instance's
// end unloads it (running its static destructors) while another instance
// loads it or computes in it.
struct LoadedEngine {
    platform::DynamicLibrary module;
    std::array<void*, vek::entry_point_count> entry_points{};
    bool bound = false;
};

// The engines loaded, by the identity of their library file: a program
// folder (a test's) may put another engine where one was loaded before.
// Never destroyed, so the libraries stay loaded to the process's end.
std::map<std::pair<dev_t, ino_t>, LoadedEngine*>& loaded_engines() {
    static auto* engines = new std::map<std::pair<dev_t, ino_t>, LoadedEngine*>();
    return *engines;
}

std::mutex& engines_mutex() {
    static std::mutex mutex;
    return mutex;
}

template <typename Function>
Function entry_of(const LoadedEngine& engine, vek::EntryPoint point) {
    return reinterpret_cast<Function>(engine.entry_points[point]);
}

// The engine's defaults, set once, when it is loaded: they are the engine's
// own state, which link creations on other threads read.
void set_defaults(const LoadedEngine& engine) {
    const std::pair<vek::EntryPoint, int> defaults[] = {
        {vek::set_black_generation_choice, 0},  {vek::set_black_generation_gcr_mode, 5},
        {vek::set_custom_gcr_slider_limit, 85}, {vek::set_retain_integrity, 0},
        {vek::set_black_as_black_only, 1},      {vek::set_black_ink_limit, 100},
        {vek::set_total_ink_limit, 265},        {vek::set_log_errors_only, 1},
        {vek::set_display_cmm_progress_bar, 1}, {vek::set_launch_cp_on_cmm_error, 0},
    };
    for (const auto& [point, value] : defaults)
        entry_of<VekSetIntFn>(engine, point)(value);
    const std::wstring program = get_program_folder();
    entry_of<VekSetPathFn>(engine, vek::set_cache_path)((program + L"VEK/Cached Links").c_str());
    entry_of<VekSetPathFn>(engine, vek::set_cache_history_path)((program + L"VEK").c_str());
    entry_of<VekSavePreferencesFn>(engine, vek::save_preferences)();
}

// The bound engine of the library at path, loaded, bound and given its
// defaults the first time; raises text 185 when it cannot be loaded or lacks
// an entry point.
const LoadedEngine& load_engine(const std::wstring& path) {
    const auto native = platform::kernel_path(path);
    struct stat file {};
    if (!native || ::stat(native->c_str(), &file) != 0)
        not_loaded();
    std::lock_guard lock(engines_mutex());
    LoadedEngine*& engine = loaded_engines()[{file.st_dev, file.st_ino}];
    if (engine == nullptr) {
        auto loading = std::make_unique<LoadedEngine>();
        if (!loading->module.open(path))
            not_loaded();
        loading->bound = true;
        for (int point = 0; point < vek::entry_point_count; ++point) {
            loading->entry_points[point] = loading->module.symbol(vek::entry_point_names[point]);
            loading->bound = loading->bound && loading->entry_points[point] != nullptr;
        }
        if (loading->bound)
            set_defaults(*loading);
        // Kept even when it lacks an entry point: it is never unloaded.
        engine = loading.release();
    }
    if (!engine->bound)
        not_loaded();
    return *engine;
}

} // namespace

// The cancel flag is left alone here: it belongs to the link creation under
// way, which may be another stage's while this one binds the engine.
WinVEKLinkerImp::WinVEKLinkerImp() {
    std::wstring path;
    get_program_relative_path(path, vek::engine_file);
    entry_points_ = load_engine(path).entry_points;
    loaded_ = true;
}

WinVEKLinkerImp::~WinVEKLinkerImp() {
    if (loaded_)
        delete_link();
}

void WinVEKLinkerImp::delete_link() {
    if (link_ != nullptr)
        entry<VekLinkDeleteFn>(vek::link_delete)(link_);
    link_ = nullptr;
}

int32_t WinVEKLinkerImp::create_link(std::vector<std::wstring> profiles, int32_t intent,
                                     StdPoG* progress_stage) {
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
            link_ = entry<VekLinkCreateFn>(vek::link_create)(
                path_array.data(), int(narrow_paths.size()), intents, 1, vek_progress_callback,
                vek::link_progress_tag);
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
    return entry<VekLinkTransformColorsFn>(vek::link_transform_colors)(
               link_, source, format, destination, format, count, vek_progress_callback,
               vek::transform_tag) != 0;
}

bool WinVEKLinkerImp::transform_colors_16(const uint16_t* source, uint16_t* destination,
                                          int32_t count, int32_t, int32_t) {
    return transform(source, destination, count, vek::format_16_bit);
}

bool WinVEKLinkerImp::transform_colors_8(const uint8_t* source, uint8_t* destination, int32_t count,
                                         int32_t, int32_t) {
    return transform(source, destination, count, vek::format_8_bit);
}

VEKEngineFactory win_vek_engine_factory() {
    return [] { return std::unique_ptr<VEKLinkerImp>(new WinVEKLinkerImp()); };
}

void install_vek_engine() {
    set_vek_engine_factory(win_vek_engine_factory());
}
