// A printer's page alignments: the one in force for each input slot, and
// every one it has received, grouped by slot. Keys are the slot, media type
// and page size names, compared exactly.
#include "printers/Printer.h"

#include <algorithm>

namespace {

bool same_key(const PageAlignment& a, const PageAlignment& b) {
    return a.tray == b.tray && a.media_type == b.media_type && a.page_size == b.page_size;
}

} // namespace

bool Printer::get_page_alignment(PageAlignment& a) const {
    const int32_t i = find_slot_index(a.tray);
    CriticalSectionLock guard(lock_);
    if (is_slot_index(i) && same_key(slot_alignments_[size_t(i)], a)) {
        a = slot_alignments_[size_t(i)];
        return true;
    }
    const auto found = stored_alignments_.find(a.tray);
    if (found == stored_alignments_.end())
        return false;
    // Another media type's alignment of the same slot and size is the best
    // guess for one never aligned: the newest such, the later on a tie.
    const PageAlignment* candidate = nullptr;
    for (const PageAlignment& stored : found->second) {
        if (stored.tray != a.tray || stored.page_size != a.page_size)
            continue;
        if (stored.media_type == a.media_type) {
            a = stored;
            return true;
        }
        if (candidate == nullptr || stored.time_stamp >= candidate->time_stamp)
            candidate = &stored;
    }
    if (candidate != nullptr) {
        a.front = candidate->front;
        a.back = candidate->back;
    }
    return false;
}

bool Printer::apply_page_alignment(const PageAlignment& a) {
    const int32_t i = find_slot_index(a.tray);
    {
        CriticalSectionLock guard(lock_);
        if (!is_slot_index(i))
            return false;
    }
    if (const InterfacePtr<IHvPrinterConfig> config = get_config())
        (void)config->SetPageAlignment(a.tray.c_str(), a.media_type.c_str(), a.page_size.c_str(),
                                       a.front.first, a.front.second, a.back.first, a.back.second,
                                       a.time_stamp);
    CriticalSectionLock guard(lock_);
    // The newest alignment applied to a slot is its current one, whatever
    // media and page size it is for.
    PageAlignment& current = slot_alignments_[size_t(i)];
    if (current.time_stamp == 0 || (a.time_stamp != 0 && a.time_stamp > current.time_stamp))
        current = a;
    const auto found = stored_alignments_.find(a.tray);
    if (found != stored_alignments_.end()) {
        auto& list = found->second;
        const auto same = std::find_if(list.begin(), list.end(),
                                       [&a](const PageAlignment& s) { return same_key(s, a); });
        if (same != list.end())
            *same = a;
        else
            list.push_back(a);
    }
    return true;
}

PageAlignment Printer::get_slot_alignment(int32_t i) const {
    CriticalSectionLock guard(lock_);
    return is_slot_index(i) ? slot_alignments_[size_t(i)] : PageAlignment();
}

std::map<std::wstring, std::vector<PageAlignment>> Printer::get_stored_alignments() const {
    CriticalSectionLock guard(lock_);
    return stored_alignments_;
}
