/*
 * Builds, stores and compares alignment records, and measures them against the press model's
 * defaults. The constructors that take no offsets, is_default and reset_offsets share one lookup,
 * default_offsets, so they agree on what a default is. It asks the press model at each call and
 * keeps no copy.
 */
#include "jobs/PageAlignment.h"

#include "core/PressModel.h"
#include "foundation/IHvArchive.h"

#include <utility>

PageAlignment::PageAlignment() {
    default_offsets(page_size, front, back, true);
}

PageAlignment::PageAlignment(std::wstring tray_name, std::wstring media, std::wstring size,
                             bool expanded)
    : tray(std::move(tray_name)), media_type(std::move(media)), page_size(std::move(size)) {
    // Reads the member page_size, since the parameter size has already been moved from.
    default_offsets(page_size, front, back, expanded);
}

PageAlignment::PageAlignment(std::wstring tray_name, std::wstring media, std::wstring size,
                             int32_t front_x, int32_t front_y, int32_t back_x, int32_t back_y,
                             int32_t stamp)
    : tray(std::move(tray_name)), media_type(std::move(media)), page_size(std::move(size)),
      time_stamp(stamp), front(front_x, front_y), back(back_x, back_y) {}

void PageAlignment::write(IHvArchive& archive) const {
    archive << tray << media_type << page_size << time_stamp << front << back;
}

// Must take the fields in the order write puts them.
void PageAlignment::read(IHvArchive& archive) {
    archive >> tray >> media_type >> page_size >> time_stamp >> front >> back;
}

bool PageAlignment::equals(const PageAlignment& other) const {
    return tray == other.tray && media_type == other.media_type && page_size == other.page_size &&
           time_stamp == other.time_stamp && front == other.front && back == other.back;
}

bool PageAlignment::is_default(bool expanded) const {
    ArchivePair default_front, default_back;
    default_offsets(page_size, default_front, default_back, expanded);
    return front == default_front && back == default_back;
}

int32_t PageAlignment::compare(const PageAlignment& other, bool expanded) const {
    if (equals(other))
        return 0;
    // Each record is judged against the defaults of its own page size, so two untouched records
    // for different trays give -1, not 0.
    return is_default(expanded) && other.is_default(expanded) ? -1 : 1;
}

void PageAlignment::reset_offsets(bool expanded) {
    ArchivePair plain_front, plain_back, expanded_front, expanded_back;
    default_offsets(page_size, plain_front, plain_back, false);
    default_offsets(page_size, expanded_front, expanded_back, true);
    // Equal defaults mean the flag makes no difference to this size, so the present corrections
    // and time stamp are kept.
    if (plain_front == expanded_front && plain_back == expanded_back)
        return;
    front = expanded ? expanded_front : plain_front;
    back = expanded ? expanded_back : plain_back;
    time_stamp = 0;
}

void PageAlignment::default_offsets(const std::wstring& page_size, ArchivePair& front,
                                    ArchivePair& back, bool expanded) {
    // The first row whose text occurs anywhere in the name wins: "A3" would also match "SRA3" and
    // "A3.Transverse", so a more specific row has to stand before a general one.
    for (const AlignmentDefaultRow& row : press_model().alignment_defaults) {
        if (page_size.find(row.page_size_contains) == std::wstring::npos)
            continue;
        const AlignmentOffsets& offsets = expanded ? row.expanded : row.plain;
        front = {offsets.front_x, offsets.front_y};
        back = {offsets.back_x, offsets.back_y};
        return;
    }
    front = back = {0, 0};
}
