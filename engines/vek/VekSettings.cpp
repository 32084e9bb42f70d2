/*
 * Keeps the one Settings object behind a mutex; readers get a whole copy, which later changes
 * cannot reach.
 */
#include "VekSettings.h"

#include <mutex>

namespace vek_engine {

namespace {

std::mutex lock;
Settings settings;

} // namespace

Settings current_settings() {
    std::lock_guard guard(lock);
    return settings;
}

// change runs with the lock held; calling any function here from it would lock a non-recursive
// mutex twice.
void update_settings(void (*change)(Settings&, int), int value) {
    std::lock_guard guard(lock);
    change(settings, value);
}

void set_cache_path(const std::string& folder) {
    std::lock_guard guard(lock);
    settings.cache_path = folder;
}

void set_history_path(const std::string& folder) {
    std::lock_guard guard(lock);
    settings.history_path = folder;
}

} // namespace vek_engine
