#pragma once
// A program folder of the test's own inside a temporary folder, so that the
// folders the server finds beside it ("::Color:..." is the program folder's
// parent's Color folder) are the test's too.

#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"
#include "support/WidePath.h"

#include <filesystem>
#include <string>

namespace settings_test {

class SettingsTestFolders {
public:
    SettingsTestFolders()
        : program_(make(root_.path() / "program")), home_("VARONYX_HOME", program_.c_str()) {}

    const std::filesystem::path& program() const { return program_; }
    std::filesystem::path colour(const std::filesystem::path& relative) const {
        return make(root_.path() / "Color" / relative);
    }
    std::filesystem::path configuration() const { return program_ / "Configuration"; }
    // The preferences' job-archive folder that older records take.
    std::wstring archive_folder() const { return test_support::wide(program_ / "Archived Jobs") + L"/"; }

private:
    static std::filesystem::path make(const std::filesystem::path& path) {
        std::filesystem::create_directories(path);
        return path;
    }

    test_support::TempFolder root_;
    std::filesystem::path program_;
    test_support::ScopedEnvironment home_;
};

} // namespace settings_test
