#pragma once
// The engine's link creation: the chain's profiles found and opened, the
// link taken from the cache when it holds one for the same files, intent and
// ink limits, else sampled from the chain and stored there.

#include "VekLink.h"

#include <memory>

namespace vek_engine {

// Nothing when the arguments are no chain of one to ten profiles, a profile
// is missing or unreadable, the chain does not join, or the callback asks to
// stop. Intents other than 0 to 3 are taken as 0; only the first counts.
std::unique_ptr<VekLink> create_link(const char* const* profiles, int profile_count,
                                     const int* intents, int intent_count,
                                     const Progress& progress);

} // namespace vek_engine
