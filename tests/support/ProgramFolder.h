#pragma once
// A temporary program folder for one test: VARONYX_HOME points at a fresh
// folder for the test's lifetime, so the program folder functions see it.

#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"
#include "support/WidePath.h"

#include <filesystem>
#include <string>

namespace test_support {

class ScopedProgramFolder {
public:
    ScopedProgramFolder();

    const std::filesystem::path& path() const { return folder_.path(); }
    std::filesystem::path operator/(const std::filesystem::path& name) const {
        return folder_ / name;
    }
    // The folder as the server's wide strings hold it.
    std::wstring wide() const { return test_support::wide(folder_.path()); }

private:
    TempFolder folder_;
    ScopedEnvironment home_;
};

} // namespace test_support
