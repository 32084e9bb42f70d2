#pragma once
// The PPD's option groups as the printer-type queries walk them: one row per
// group with its constraint keyword and its IHvPPDInfo operations, and the
// walks every group shares. Names go in and out wide, through the thread's
// C locale; an index outside a group gives an empty name or text.

#include "core/contract/IHvPPDInfo.h"

#include <cstdint>
#include <string>
#include <vector>

struct PPDGroup {
    // The keyword its constraints name: "*PageSize".
    const char* keyword;
    int32_t (IHvPPDInfo::*count)();
    int32_t (IHvPPDInfo::*default_index)();
    const char* (IHvPPDInfo::*name)(int32_t);
    // Null for a group the PPD finds no name in: its names are walked.
    int32_t (IHvPPDInfo::*find)(const char*);
    const wchar_t* (IHvPPDInfo::*text)(int32_t);
};

extern const PPDGroup input_slot_group;
extern const PPDGroup page_size_group;
extern const PPDGroup media_type_group;
extern const PPDGroup output_bin_group;
extern const PPDGroup staple_location_group;

// The option's name at index i, "" outside the group.
std::wstring group_name(IHvPPDInfo& ppd, const PPDGroup& group, int32_t i);
// The index of the name, -1 when the group has none of it.
int32_t group_index(IHvPPDInfo& ppd, const PPDGroup& group, const std::wstring& name);
// The translation of the name, "" when the group has none of it.
std::wstring group_text(IHvPPDInfo& ppd, const PPDGroup& group, const std::wstring& name);
// The name of the group's default, "" when it has none.
std::wstring group_default(IHvPPDInfo& ppd, const PPDGroup& group);
// Every name, in PPD order, for which keep answers true.
template <class Keep>
std::vector<std::wstring> group_names(IHvPPDInfo& ppd, const PPDGroup& group, Keep keep) {
    std::vector<std::wstring> names;
    const int32_t count = (ppd.*group.count)();
    for (int32_t i = 0; i < count; ++i) {
        std::wstring name = group_name(ppd, group, i);
        if (keep(name))
            names.push_back(std::move(name));
    }
    return names;
}
