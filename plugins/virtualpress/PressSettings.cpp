/*
 * Writes a press's settings as one versioned block and reads them back. Writer and reader go
 * through the same five fields in the same order, with nothing in the block to name them, so a
 * change to one needs the same change in the other.
 */
#include "PressSettings.h"

#include "SettingsArchive.h"

namespace virtual_press {

namespace {

constexpr int32_t settings_version = 1;

bool is_failure(int32_t value) {
    return value >= int32_t(Failure::none) && value <= int32_t(Failure::output);
}

} // namespace

void write_settings(IHvArchive& archive, const Settings& settings) {
    plugin_kit::write_int(archive, settings_version);
    plugin_kit::write_text(archive, settings.output_folder);
    plugin_kit::write_int(archive, settings.polls_until_done);
    plugin_kit::write_int(archive, int32_t(settings.failure));
    plugin_kit::write_int(archive, settings.cmyk_pages);
    plugin_kit::write_int(archive, settings.gray_pages);
}

bool read_settings(IHvArchive& archive, Settings& settings) {
    return plugin_kit::read_settings_block(
        archive, settings_version, settings, [&](Settings& read) {
            if (!plugin_kit::read_text(archive, read.output_folder))
                return false;
            read.polls_until_done = plugin_kit::read_int(archive);
            // Kept as a plain number until is_failure has passed it: 0 to 2 become a Failure,
            // while 3 or a negative poll count refuses the block.
            const int32_t failure = plugin_kit::read_int(archive);
            read.cmyk_pages = plugin_kit::read_int(archive);
            read.gray_pages = plugin_kit::read_int(archive);
            if (read.polls_until_done < 0 || !is_failure(failure))
                return false;
            read.failure = Failure(failure);
            return true;
        });
}

} // namespace virtual_press
