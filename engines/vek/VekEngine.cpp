/*
 * Answers a request for a link from the cache where it can, and by sampling the chain where it
 * cannot. create_link copies the names, reads the settings once, opens the chain and derives the
 * key; on a miss the table goes from sample_chain through link_profile_bytes into the cache. Both
 * ways end in VekLink::from_profile, which checks the bytes against the key.
 */
#include "VekEngine.h"

#include "VekLinkCache.h"
#include "VekSettings.h"

#include "colour/engine/VEKEngineApi.h"

#include <algorithm>
#include <string>
#include <vector>

namespace vek_engine {

namespace {

InkLimit ink_limit(const Settings& settings) {
    InkLimit limit;
    // Four full inks add up to 400 percent, so a limit of 400 or more could not bind and leaves
    // the total at 0, which is off. 265 becomes 2.65.
    if (settings.total_ink_limit > 0 && settings.total_ink_limit < 400)
        limit.total = settings.total_ink_limit / 100.0;
    limit.black = std::clamp(settings.black_ink_limit, 0, 100) / 100.0;
    return limit;
}

} // namespace

std::unique_ptr<VekLink> create_link(const char* const* profiles, int profile_count,
                                     const int* intents, int intent_count,
                                     const Progress& progress) {
    if (profiles == nullptr || profile_count < 1 || profile_count > vek::max_profiles)
        return nullptr;
    std::vector<std::string> names;
    for (int i = 0; i < profile_count; ++i) {
        if (profiles[i] == nullptr)
            return nullptr;
        names.emplace_back(profiles[i]);
    }
    int intent = intents != nullptr && intent_count >= 1 ? intents[0] : 0;
    if (intent < 0 || intent > 3)
        intent = 0;
    // One copy serves both the key and the sampling, so a setting changed meanwhile cannot put a
    // table under the key of other limits.
    const Settings settings = current_settings();
    const InkLimit limit = ink_limit(settings);

    const auto chain = ProfileChain::open(names);
    if (!chain)
        return nullptr;
    const std::string key = link_key(*chain, intent, limit);

    // A file that from_profile refuses counts as a miss: control falls through to the sampling,
    // and the new bytes are stored under the same name.
    if (const auto cached = read_cached(settings.cache_path, key))
        if (auto link = VekLink::from_profile(*cached, key))
            return progress.report(1, 1) ? nullptr : std::move(link);

    const auto table = sample_chain(*chain, intent, limit, progress);
    if (!table)
        return nullptr;
    const auto bytes = link_profile_bytes(*table, chain->input_space(), chain->output_space(), key);
    if (!bytes)
        return nullptr;
    // The result is ignored because the link is built from the bytes in memory, not from the
    // stored file.
    store_cached(settings.cache_path, key, *bytes);
    return VekLink::from_profile(*bytes, key);
}

} // namespace vek_engine
