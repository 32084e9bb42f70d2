// The 21 entry points of the engine library (colour/engine/VEKEngineApi.h), over
// the engine of this folder. Nothing escapes them: a failure of any kind
// answers no link, or no conversion.
#include "VekEngine.h"
#include "VekSettings.h"

#include "colour/engine/VEKEngineApi.h"
#include "platform/Unicode.h"

#include <filesystem>
#include <new>

// C linkage keeps the names unmangled, and default visibility exports them even when the library
// is built with hidden symbols.
#define VEK_EXPORT extern "C" __attribute__((visibility("default")))

using namespace vek_engine;

namespace {

// The field is a template argument, so each instance is a plain function of settings and value
// that update_settings can take without a capture.
template <int Settings::*Field>
void set(Settings& settings, int value) {
    settings.*Field = value;
}

// A null folder becomes an empty string, which read_cached and store_cached take as having no
// cache folder.
std::string utf8_folder(const wchar_t* folder) {
    return folder != nullptr ? platform::to_utf8(folder) : std::string();
}

} // namespace

VEK_EXPORT VekLinkHandle vekLinkCreate(const char* const* profiles, int profile_count,
                                       const int* intents, int intent_count,
                                       VekProgressCallback callback, int tag) {
    try {
        // release hands the link to the caller, who must end it with vekLinkDelete. The handle is
        // a plain pointer to the VekLink.
        return create_link(profiles, profile_count, intents, intent_count, {callback, tag})
            .release();
    } catch (...) {
        return nullptr;
    }
}

VEK_EXPORT int vekLinkTransformColors(VekLinkHandle link, const void* source, int source_format,
                                      void* destination, int destination_format, int pixel_count,
                                      VekProgressCallback callback, int tag) {
    try {
        // A null link is tested before it is used and answers 0; otherwise the bool of convert
        // becomes 1 or 0.
        return link != nullptr && link->convert(source, source_format, destination,
                                                destination_format, pixel_count, {callback, tag});
    } catch (...) {
        // When an exception ends the conversion, the destination may already hold some converted
        // blocks.
        return 0;
    }
}

VEK_EXPORT void vekLinkDelete(VekLinkHandle link) {
    // Deleting null does nothing. No conversion may still be running through the link, since its
    // profile and transforms go with it.
    delete link;
}

// The percentage is handed on as given; ink_limit interprets it when a link is created, so links
// that already exist keep the limits they were sampled with.
VEK_EXPORT void vekSetTotalInkLimit(int value) {
    update_settings(set<&Settings::total_ink_limit>, value);
}
VEK_EXPORT void vekSetBlackInkLimit(int value) {
    // Values outside 0 to 100 are clamped later, in ink_limit: 120 counts as 100 and -5 as 0.
    update_settings(set<&Settings::black_ink_limit>, value);
}
VEK_EXPORT void vekSetBlackGenerationChoice(int value) {
    update_settings(set<&Settings::black_generation_choice>, value);
}
VEK_EXPORT void vekSetBlackGenerationGCRMode(int value) {
    update_settings(set<&Settings::black_generation_gcr_mode>, value);
}
VEK_EXPORT void vekSetCustomGCRSliderLimit(int value) {
    update_settings(set<&Settings::custom_gcr_slider_limit>, value);
}
VEK_EXPORT void vekSetRetainIntegrity(int value) {
    update_settings(set<&Settings::retain_integrity>, value);
}
VEK_EXPORT void vekSetBlackAsBlackOnly(int value) {
    update_settings(set<&Settings::black_as_black_only>, value);
}

// Settings without a meaning for this engine.
VEK_EXPORT void vekSetLogErrorsOnly(int) {}
VEK_EXPORT void vekSetMaxCacheMegSize(int) {}
VEK_EXPORT void vekSetRecentUseMultiplier(int) {}
VEK_EXPORT void vekSetLaunchCPonCMMerror(int) {}
VEK_EXPORT void vekSetDisplayCMMProgressBar(int) {}
VEK_EXPORT void vekSetTotalInkOnset(int) {}
VEK_EXPORT void vekSetRenderingIntentsChoice(int) {}
VEK_EXPORT void vekSetLanguage(int) {}

VEK_EXPORT void vekSetCachePath(const wchar_t* folder) {
    try {
        set_cache_path(utf8_folder(folder));
    } catch (const std::bad_alloc&) {
    }
}

VEK_EXPORT void vekSetCacheHistoryPath(const wchar_t* folder) {
    try {
        set_history_path(utf8_folder(folder));
    } catch (const std::bad_alloc&) {
    }
}

// The engine keeps no preferences between runs; saving makes the cache
// folder ready for the links to come.
VEK_EXPORT void vekSavePreferences() {
    try {
        const std::string folder = current_settings().cache_path;
        std::error_code ignored;
        // The error code overload keeps a failure from throwing. It can be ignored because
        // store_cached tries to make the folder again before it writes.
        if (!folder.empty())
            std::filesystem::create_directories(folder, ignored);
    } catch (...) {
    }
}
