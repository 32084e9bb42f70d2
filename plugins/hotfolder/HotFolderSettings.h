#pragma once
// The settings of one hot folder as the plug-in stores them in the server's
// settings block, and the platform's path conversions the plug-in uses.
//
// Block (after the archive's byte-order word): version (int32, 1), the folder
// and the name (each an int32 byte count and that many UTF-8 bytes), remove
// input (int32 0 or 1), settle time in milliseconds (int32).

#include "PluginKit.h"
#include "foundation/IHvArchive.h"

#include <cstdint>
#include <string>

namespace hot_folder {

struct Settings {
    std::wstring folder;
    std::wstring name = L"Hot Folder";
    // Set: a picked-up file leaves the folder. Clear: it is copied for its job
    // and the original moves to the folder's "Processed" subfolder.
    bool remove_input = true;
    // How long a closed file must stay untouched before it is taken.
    int32_t settle_ms = 1000;
};

void write_settings(IHvArchive& archive, const Settings& settings);
// A block that cannot be read leaves the defaults in place; false then.
bool read_settings(IHvArchive& archive, Settings& settings);

using plugin_kit::from_utf8;
using plugin_kit::to_utf8;

} // namespace hot_folder
