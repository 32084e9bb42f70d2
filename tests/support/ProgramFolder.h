#pragma once
// A temporary program folder for one test: VARONYX_HOME points at a fresh
// folder for the test's lifetime, so the program folder functions see it.
// The folder lies inside a temporary folder of its own, so the folders the
// server finds beside it ("::Color:..." is the program folder's parent's
// Color folder) are the test's too.

#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"
#include "support/WidePath.h"

#include <filesystem>
#include <string>

namespace test_support {

class ScopedProgramFolder {
public:
    ScopedProgramFolder();

    const std::filesystem::path& path() const { return program_; }
    std::filesystem::path operator/(const std::filesystem::path& name) const {
        return program_ / name;
    }
    // The folder as the server's wide strings hold it.
    std::wstring wide() const { return test_support::wide(program_); }
    // A folder below the server's colour folder, made when missing.
    std::filesystem::path colour(const std::filesystem::path& relative) const;

private:
    TempFolder root_;
    std::filesystem::path program_;
    ScopedEnvironment home_;
};

} // namespace test_support
