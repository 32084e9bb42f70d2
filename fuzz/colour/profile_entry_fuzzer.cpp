// A profile file in the catalogue's folder: the folder scan and the
// description lookup read it without reading outside it, and agree on its
// description.
#include "colour/RIPProfiles.h"
#include "platform/Unicode.h"
#include "support/ScratchFolder.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzz_support::ScratchFolder folder("profile-entry-fuzz");
    const std::string path = folder.file("profile");
    fuzz_support::write_scratch(path, data, size);
    const std::wstring wide_path = platform::from_utf8(path);
    std::vector<RIPProfileEntry> entries;
    RIPProfiles::scan_folder(std::wstring(wide_path, 0, wide_path.rfind(L'/')), entries);
    const std::wstring description = RIPProfiles().get_description(wide_path);
    if (entries.size() > 1 || (entries.size() == 1 && entries[0].description != description))
        __builtin_trap();
    return 0;
}
