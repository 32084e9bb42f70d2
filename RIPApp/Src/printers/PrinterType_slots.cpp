// A printer type's input slots and media types, and the slots a page size and
// a media allow.
#include "printers/PrinterType.h"

#include "core/PPDOptionCode.h"
#include "foundation/StringConversion.h"
#include "jobs/PPDNames.h"
#include "printers/PPDGroups_private.h"

#include <cmath>

// With with_manual false, slots that is_manual_slot recognises are left out; the other slot lists
// here do not apply that filter.
void PrinterType::get_input_slots(std::vector<std::wstring>& slots, bool with_manual) {
    slots = group_names(ppd(), input_slot_group, [&](const std::wstring& slot) {
        return with_manual || !is_manual_slot(slot);
    });
}

std::wstring PrinterType::get_input_slot_name(int32_t index) {
    return group_name(ppd(), input_slot_group, index);
}

int32_t PrinterType::find_input_slot(const std::wstring& slot) {
    return group_index(ppd(), input_slot_group, slot);
}

// An empty name stands for no slot and has its own text, so it is not looked up in the PPD.
std::wstring PrinterType::get_input_slot_text(const std::wstring& slot) {
    return slot.empty() ? get_none_text() : group_text(ppd(), input_slot_group, slot);
}

// Asks forbids once per slot, with the slot as the first option and the media as the second, the
// same order as in get_media_types_for_slot. Both directions therefore put the same question for a
// given pair.
void PrinterType::get_slots_for_media_type(const std::wstring& media_type,
                                           std::vector<std::wstring>& slots) {
    slots = group_names(ppd(), input_slot_group, [&](const std::wstring& slot) {
        return !forbids(input_slot_group.keyword, slot, media_type_group.keyword, media_type);
    });
}

void PrinterType::get_slots_for_page_size(const std::wstring& page_size,
                                          std::vector<std::wstring>& slots) {
    slots = group_names(ppd(), input_slot_group, [&](const std::wstring& slot) {
        return !forbids(input_slot_group.keyword, slot, page_size_group.keyword, page_size);
    });
}

// Keeps, replaces or clears slot in place, and returns whether it changed. An existing choice
// survives when both the page size and the media allow it, even if other slots would do as well.
bool PrinterType::find_input_slot_for(std::wstring& slot, const std::wstring& page_size,
                                      const std::wstring& media_type) {
    const auto allows_both = [&](const std::wstring& s) {
        return !forbids(input_slot_group.keyword, s, page_size_group.keyword, page_size) &&
               !forbids(input_slot_group.keyword, s, media_type_group.keyword, media_type);
    };
    if (!slot.empty() && allows_both(slot))
        return false;
    // A slot that gets this far is either empty or refused. Clearing a refused one is already a
    // change, even if no replacement follows.
    bool changed = !slot.empty();
    slot.clear();
    const std::vector<std::wstring> allowed = group_names(ppd(), input_slot_group, allows_both);
    // Only a sole candidate is chosen. With two allowed slots, slot stays empty: the result is
    // true if a refused name was cleared, false if it was empty from the start.
    if (allowed.size() == 1) {
        slot = allowed.front();
        changed = true;
    }
    return changed;
}

void PrinterType::get_media_types(std::vector<std::wstring>& media_types) {
    media_types = group_names(ppd(), media_type_group, [](const std::wstring&) { return true; });
}

void PrinterType::get_media_types_for_slot(const std::wstring& slot,
                                           std::vector<std::wstring>& media_types) {
    media_types = group_names(ppd(), media_type_group, [&](const std::wstring& media) {
        return !forbids(input_slot_group.keyword, slot, media_type_group.keyword, media);
    });
}

int32_t PrinterType::find_media_type(const std::wstring& media_type) {
    return group_index(ppd(), media_type_group, media_type);
}

std::wstring PrinterType::get_media_type_text(const std::wstring& media_type) {
    return group_text(ppd(), media_type_group, media_type);
}

std::wstring PrinterType::get_default_media_type() {
    return group_default(ppd(), media_type_group);
}

// Returns an empty string both for a media type the PPD does not list and for a key without a
// value. The index is checked first, so the PPD is not asked about a negative one.
std::wstring PrinterType::get_media_type_info(const std::wstring& media_type,
                                              const std::wstring& key) {
    const int32_t i = find_media_type(media_type);
    const char* value = i >= 0 ? ppd().GetMediaTypeInfo(i, narrow(key).c_str()) : nullptr;
    return value != nullptr ? widen(value) : std::wstring();
}

// The leading :: selects the free function, which this member of the same name would otherwise
// hide.
std::wstring PrinterType::get_media_class(const std::wstring& media_type) {
    return widen(::get_media_class(ppd(), narrow(media_type)));
}

double PrinterType::get_media_weight(const std::wstring& media_type) {
    return ::get_media_weight(ppd(), narrow(media_type));
}

// Returns the first match in PPD order, not the nearest weight: for a request of 80, an entry of
// 84 listed before one of 80 wins. An empty string means that no media fits.
std::wstring PrinterType::find_media_type_by_class(const std::wstring& media_class, double weight) {
    IHvPPDInfo& p = ppd();
    const int32_t count = p.GetMediaTypeCount();
    for (int32_t i = 0; i < count; ++i) {
        const std::string media = narrow(group_name(p, media_type_group, i));
        // The class must be equal and the weight less than 5 away, so a request of 80 accepts 76
        // but not 75 or 85.
        if (widen(::get_media_class(p, media)) == media_class &&
            std::fabs(::get_media_weight(p, media) - weight) < 5.0)
            return widen(media);
    }
    return {};
}
