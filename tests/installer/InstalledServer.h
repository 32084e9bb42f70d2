#pragma once
// A server installed as version 3.1 laid it out, in a test's temporary
// folder: its folder named after the product, the program file, the
// catalogue spelt "Strings.ENGLISH", the "psfs" and "Plugins" folders, and
// the control-scale folders in their old place, "Color/ControlScales" beside
// the server's folder. Each file holds its own name, so a test sees which
// file ended where.

#include "support/FileContents.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <string>

namespace installer_test {

namespace fs = std::filesystem;

struct InstalledServer {
    explicit InstalledServer(const fs::path& root)
        : folder(root / "srv" / "Varonyx Professional Server"),
          old_root(root / "srv" / "Color" / "ControlScales") {
        fs::create_directories(folder / "psfs");
        fs::create_directories(folder / "Plugins");
        fs::create_directories(folder / "WebInterface");
        for (const char* name :
             {"VaronyxProfessionalServer", "Strings.ENGLISH", "French.dll", "psfs/stdcmd.ps",
              "Plugins/DUD11x0.ppd", "Plugins/RedoRudar12.ppd"})
            test_support::write_file(folder / name, std::string("old ") + name);
        for (const char* scales : {"CMYKControlScales", "GrayscaleControlScales"}) {
            fs::create_directories(old_root / scales);
            test_support::write_file(old_root / scales / "Custom.eps", scales);
        }
    }

    std::string install_folder() const { return folder.string(); }
    std::string program() const { return (folder / "VaronyxProfessionalServer").string(); }

    fs::path folder;
    fs::path old_root;
};

// The sources of the thirteen moves of one build ("Corvath" or "Tesk"), each
// holding its own name.
inline void lay_out_fix(const fs::path& here, const std::string& build) {
    fs::create_directories(here);
    for (const std::string& name :
         {build, build + "French.dll", build + "Italian.dll", build + "German.dll",
          build + "Spanish.dll", std::string("startup.ps"), std::string("stdcmd.ps"),
          build + "strings.ENGLISH", build + "strings.FRENCH", build + "strings.ITALIAN",
          build + "strings.GERMAN", build + "strings.SPANISH", build + "logobar.jpg"})
        test_support::write_file(here / name, name);
}

} // namespace installer_test
