#pragma once
// What the PPD tests share: PPD text read into data or into the information
// object the server hands out, and the places of the PPD files.

#include "core/StdPPDInfo.h"
#include "foundation/HvObject.h"
#include "foundation/InterfacePtr.h"
#include "printers/PPDReader.h"
#include "support/BuildTree.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace test_support {

using PPDObject = HvObject<StdPPDInfo>;

inline InterfacePtr<PPDObject> ppd_info(std::string_view text) {
    return InterfacePtr<PPDObject>(new PPDObject(parse_ppd(text)), false);
}

// Our press models' PPD files as the source tree holds them.
inline std::filesystem::path press_ppd_source(const std::string& name) {
    return std::filesystem::path(VARONYX_PPD_DIR) / name;
}

// The program folder's "Plugins" folder the build lays out.
inline std::filesystem::path program_plugin_folder() {
    return built_program_folder() / "Plugins";
}

} // namespace test_support
