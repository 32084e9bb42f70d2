/*
 * Writes one hot folder's settings to an archive and reads them back field by field; the two
 * functions must keep the same order, since the fields carry no names.
 */
#include "HotFolderSettings.h"

#include "SettingsArchive.h"

#include <algorithm>

namespace hot_folder {

namespace {

constexpr int32_t settings_version = 1;

} // namespace

void write_settings(IHvArchive& archive, const Settings& settings) {
    plugin_kit::write_int(archive, settings_version);
    plugin_kit::write_text(archive, settings.folder);
    plugin_kit::write_text(archive, settings.name);
    plugin_kit::write_int(archive, settings.remove_input ? 1 : 0);
    plugin_kit::write_int(archive, settings.settle_ms);
}

bool read_settings(IHvArchive& archive, Settings& settings) {
    return plugin_kit::read_settings_block(
        archive, settings_version, settings, [&](Settings& read) {
            if (!plugin_kit::read_text(archive, read.folder) ||
                !plugin_kit::read_text(archive, read.name))
                return false;
            read.remove_input = plugin_kit::read_int(archive) != 0;
            // A negative time counts as 0: a stored -5 gives a file no settle time instead of a
            // due time in the past.
            read.settle_ms = std::max(0, plugin_kit::read_int(archive));
            return true;
        });
}

} // namespace hot_folder
