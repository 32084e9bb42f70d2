/*
 * Resets a colour tweak and moves its stored fields between memory and a file. Loading reads and
 * decodes into a separate record and copies the fields only when all of it is valid; saving fills
 * such a record, encodes it and writes the bytes. Both report an exception as false.
 */
#include "ColorTweak.h"

#include "ColorTweakFile_private.h"
#include "ColorTweakList_private.h"

#include "foundation/PathNames.h"
#include "foundation/TextCatalogue.h"

#include <algorithm>
#include <exception>

namespace {

constexpr uint32_t default_tweak_name_text = 611;

} // namespace

ColorTweak::ColorTweak(const std::wstring& name) {
    // Done first because the load may fail, and the member defaults of 0 are neither a valid type
    // nor a channel kind.
    reset();
    load(name);
}

void ColorTweak::reset() {
    type = not_tied;
    control_points = {};
    density = 0;
    profile_name.clear();
    profile_description.clear();
    printer_type_name.clear();
    media_name.clear();
    channel_kind = colour_kind;
    // The old entries stay in the tables; only the flag says they no longer fit.
    tables_built_ = false;
}

bool ColorTweak::load(const std::wstring& name) {
    try {
        std::wstring path;
        if (has_backslash(name.c_str())) {
            path = name;
            std::wstring folder, extension;
            split_path(name, folder, name_, extension);
        } else {
            path = color_tweak_folder();
            append_relative_path(path, name);
            name_ = name;
        }
        const auto bytes = color_tweak_file::read(path);
        if (!bytes)
            return false;
        // From here the name is the one given, path included, even when decoding then fails.
        name_ = name;
        color_tweak_file::Record record;
        if (!color_tweak_file::decode(*bytes, record))
            return false;
        // A type outside 1 to 3 is passed over and the current one stays.
        if (record.type >= not_tied && record.type <= tied_to_paper_profile)
            type = int32_t(record.type);
        // The record holds the points channel after channel: yellow, channel 2, starts at 10.
        for (size_t c = 0; c < control_points.size(); ++c)
            std::copy_n(record.points.begin() + c * points_per_channel, points_per_channel,
                        control_points[c].begin());
        density = record.density;
        profile_name = std::move(record.profile_name);
        profile_description = std::move(record.profile_description);
        media_name = std::move(record.media_name);
        printer_type_name = std::move(record.printer_type_name);
        channel_kind = record.channel_kind;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool ColorTweak::save(const std::wstring& name) {
    try {
        // Set before anything is written, so it stays changed when the save fails.
        name_ = get_text(default_tweak_name_text);
        std::wstring path = color_tweak_folder();
        append_relative_path(path, name);
        color_tweak_file::Record record;
        record.type = uint32_t(type);
        for (size_t c = 0; c < control_points.size(); ++c)
            std::copy(control_points[c].begin(), control_points[c].end(),
                      record.points.begin() + c * points_per_channel);
        record.density = int8_t(density);
        record.profile_name = profile_name;
        record.profile_description = profile_description;
        record.media_name = media_name;
        record.printer_type_name = printer_type_name;
        record.channel_kind = uint16_t(channel_kind);
        std::vector<uint8_t> bytes;
        // A failed encode stops before the write, so an existing file is not touched.
        return color_tweak_file::encode(record, bytes) && color_tweak_file::write(path, bytes);
    } catch (const std::exception&) {
        return false;
    }
}
