/*
 * Builds one lookup table per press model from its media rows, turning catalogue ids into texts,
 * and answers queries from the table of the active model. Every way in passes through init, so
 * callers need no set-up order, and the tables are not changed after that one build.
 */
#include "jobs/MediaTable.h"

#include "colour/RIPProfiles.h"
#include "core/PressModel.h"
#include "foundation/TextCatalogue.h"

#include <map>
#include <mutex>

namespace {

constexpr uint32_t on_text_id = 290;
constexpr uint32_t off_text_id = 291;
constexpr size_t destination_position = 4;

using Table = std::map<std::wstring, MediaEntry>;

// Keyed by the model's address, so press_model() must return one of the very objects init
// registered, not a copy.
struct Tables {
    std::map<const PressModel*, Table> by_model;
    std::wstring on;
    std::wstring off;
};

Tables tables;
std::once_flag built;

Table build(const PressModel& model) {
    Table table;
    // Rows sharing a media type fill the same entry, so the last one wins. A row may have no more
    // text ids than MediaEntry has texts, which is five.
    for (const MediaDefaultsRow& row : model.media_defaults) {
        MediaEntry& entry = table[row.media_type];
        for (size_t i = 0; i < std::size(row.text_ids); ++i)
            entry.texts[i] = i == destination_position
                                 ? format_text1(row.text_ids[i], model.media_model_name)
                                 : get_text(row.text_ids[i]);
    }
    return table;
}

const Table& active_table() {
    // Stands in for a model without a table, so lookups simply find nothing.
    static const Table none;
    MediaTable::init();
    const auto it = tables.by_model.find(&press_model());
    return it != tables.by_model.end() ? it->second : none;
}

} // namespace

void MediaTable::init() {
    // Should the build throw, call_once leaves the flag unset and the next call tries again.
    std::call_once(built, [] {
        for (const PressModel* model : {&didav_dud_11x0_model(), &reved_redorudar_12_model()})
            tables.by_model[model] = build(*model);
        tables.on = get_text(on_text_id);
        tables.off = get_text(off_text_id);
    });
}

bool MediaTable::lookup(const std::wstring& media_type, MediaEntry& entry) {
    const Table& table = active_table();
    const auto it = table.find(media_type);
    if (it == table.end())
        return false;
    entry = it->second;
    return true;
}

const std::wstring& MediaTable::on_text() {
    init();
    return tables.on;
}

const std::wstring& MediaTable::off_text() {
    init();
    return tables.off;
}

std::wstring default_cmyk_source_for_media(const std::wstring& media_type) {
    MediaEntry entry;
    std::wstring path;
    if (MediaTable::lookup(media_type, entry))
        RIPProfiles().find_profile_path(entry.texts[3], path);
    return path;
}
