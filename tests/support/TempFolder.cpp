/*
 * Owns a uniquely named folder and, on top of it, a registry file path that the process-wide store
 * is reset around.
 */
#include "support/TempFolder.h"

#include "platform/RegistryStore.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace test_support {

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "varonyx-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    // The error code overload reports a failed removal without throwing from the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

ScopedRegistry::ScopedRegistry() : file_(folder_ / "registry.db") {
    setenv("VARONYX_REGISTRY", file_.c_str(), 1);
    platform::RegistryStore::reset_process_store();
}

ScopedRegistry::~ScopedRegistry() {
    // Runs before folder_ is destroyed, so the reset precedes the file's removal.
    platform::RegistryStore::reset_process_store();
    unsetenv("VARONYX_REGISTRY");
}

} // namespace test_support
