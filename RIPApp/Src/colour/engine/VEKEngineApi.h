#pragma once
// The colour engine's C interface: the shared library "VEK/ZelAPIVEK.so" of
// the program folder exports these 21 functions, and WinVEKLinkerImp binds
// them by name in the order of vek_entry_point_names. It includes nothing
// of the server, so the engine and the server's colour-engine link both
// stand on it. The engine of ours (engines/vek) includes and links, beside
// it, the platform layer alone: profile files found without regard to case,
// the program folder, text conversions and whole saves. The fake engine of
// the tests includes this header alone.
//
// Calls, in short:
//   vekLinkCreate (profile names, count, intents, intent count, callback, tag)
//       -> a link, or null when none was made. Names are narrow strings in the
//       caller's locale: a name holding a "/" or "\" is a path, any other a
//       profile of the colour folders.
//   vekLinkTransformColors (link, source, format, destination, format, pixel
//       count, callback, tag) -> nonzero when the pixels were converted.
//   vekLinkDelete (link).
//   vekSet... (int): engine settings; vekSetCachePath and
//       vekSetCacheHistoryPath take a wide folder path; vekSavePreferences ().
//
// The callback gets (total, done, tag); it answers nonzero to go on and 0 to
// stop. Link creation reports its progress with tag link_progress_tag.

#include <cstdint>

extern "C" {

typedef struct VekLink* VekLinkHandle;
typedef int (*VekProgressCallback)(int total, int done, int tag);

typedef VekLinkHandle (*VekLinkCreateFn)(const char* const* profiles, int profile_count,
                                         const int* intents, int intent_count,
                                         VekProgressCallback callback, int tag);
typedef int (*VekLinkTransformColorsFn)(VekLinkHandle link, const void* source, int source_format,
                                        void* destination, int destination_format, int pixel_count,
                                        VekProgressCallback callback, int tag);
typedef void (*VekLinkDeleteFn)(VekLinkHandle link);
typedef void (*VekSetIntFn)(int value);
typedef void (*VekSetPathFn)(const wchar_t* folder);
typedef void (*VekSavePreferencesFn)();
}

namespace vek {

// Interleaved pixels of the link's own channels, 8 or 16 bits a sample; the
// same code goes for source and destination.
inline constexpr int format_8_bit = 1030;
inline constexpr int format_16_bit = 2054;

// The tags the server hands the callback: progress of a link creation, and a
// conversion, which reports none.
inline constexpr int link_progress_tag = 111;
inline constexpr int transform_tag = 222;

// The most profiles a link takes.
inline constexpr int max_profiles = 10;

// The entry points in binding order.
enum EntryPoint : int {
    link_create,
    link_transform_colors,
    link_delete,
    set_log_errors_only,
    set_max_cache_meg_size,
    set_recent_use_multiplier,
    set_launch_cp_on_cmm_error,
    set_display_cmm_progress_bar,
    set_total_ink_limit,
    set_black_ink_limit,
    set_total_ink_onset,
    set_retain_integrity,
    set_black_as_black_only,
    set_black_generation_gcr_mode,
    set_black_generation_choice,
    set_custom_gcr_slider_limit,
    set_rendering_intents_choice,
    set_cache_path,
    set_cache_history_path,
    set_language,
    save_preferences,
    entry_point_count
};

inline constexpr const char* entry_point_names[entry_point_count] = {
    "vekLinkCreate",
    "vekLinkTransformColors",
    "vekLinkDelete",
    "vekSetLogErrorsOnly",
    "vekSetMaxCacheMegSize",
    "vekSetRecentUseMultiplier",
    "vekSetLaunchCPonCMMerror",
    "vekSetDisplayCMMProgressBar",
    "vekSetTotalInkLimit",
    "vekSetBlackInkLimit",
    "vekSetTotalInkOnset",
    "vekSetRetainIntegrity",
    "vekSetBlackAsBlackOnly",
    "vekSetBlackGenerationGCRMode",
    "vekSetBlackGenerationChoice",
    "vekSetCustomGCRSliderLimit",
    "vekSetRenderingIntentsChoice",
    "vekSetCachePath",
    "vekSetCacheHistoryPath",
    "vekSetLanguage",
    "vekSavePreferences",
};

// The engine's file in the program folder.
inline constexpr const wchar_t* engine_file = L"VEK/ZelAPIVEK.so";

} // namespace vek
