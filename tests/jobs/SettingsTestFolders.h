#pragma once
// The program folder of the settings tests, with its configuration folder
// and the archive folder older records take.

#include "support/ProgramFolder.h"

#include <filesystem>
#include <string>

namespace settings_test {

class SettingsTestFolders : public test_support::ScopedProgramFolder {
public:
    const std::filesystem::path& program() const { return path(); }
    std::filesystem::path configuration() const { return path() / "Configuration"; }
    // The preferences' job-archive folder that older records take.
    std::wstring archive_folder() const {
        return test_support::wide(path() / "Archived Jobs") + L"/";
    }
};

} // namespace settings_test
