// A printer type's finishing: two-sided printing, staple locations and
// output bins.
#include "printers/PrinterType.h"

#include "core/PressModel.h"
#include "printers/PPDGroups_private.h"

namespace {

constexpr const char* duplex_keyword = "*Duplex";
constexpr const wchar_t* duplex_choices[] = {L"DuplexTumble", L"DuplexNoTumble"};

} // namespace

// A type without the duplex feature is refused before the PPD is asked. After that one constraint
// is enough: a slot that forbids just DuplexTumble rules out two-sided printing altogether, even
// if DuplexNoTumble would be allowed.
bool PrinterType::is_duplex_allowed(const std::wstring& slot, const std::wstring& media_type,
                                    const std::wstring& page_size) {
    if (get_feature(HvDoesDuplexing) == 0)
        return false;
    const std::pair<const PPDGroup*, const std::wstring*> choices[] = {
        {&input_slot_group, &slot},
        {&media_type_group, &media_type},
        {&page_size_group, &page_size}};
    for (const auto& [group, name] : choices) {
        // An empty name sets no limit; with all three empty the answer rests on the feature alone.
        if (name->empty())
            continue;
        for (const wchar_t* duplex : duplex_choices)
            if (forbids(duplex_keyword, duplex, group->keyword, *name))
                return false;
    }
    return true;
}

void PrinterType::get_staple_locations(const std::wstring& media_type,
                                       const std::wstring& page_size,
                                       std::vector<std::wstring>& keywords,
                                       std::vector<std::wstring>& texts) {
    // A location stays only if neither the page size nor the media type forbids it. Empty names
    // are not skipped here as in is_duplex_allowed but go into the constraint test as they are.
    keywords = group_names(ppd(), staple_location_group, [&](const std::wstring& location) {
        return !forbids(staple_location_group.keyword, location, page_size_group.keyword,
                        page_size) &&
               !forbids(staple_location_group.keyword, location, media_type_group.keyword,
                        media_type);
    });
    // Built from the filtered keywords, so both lists have the same length and texts[i] belongs to
    // keywords[i].
    texts.clear();
    for (const std::wstring& location : keywords)
        texts.push_back(group_text(ppd(), staple_location_group, location));
}

void PrinterType::get_output_bins(std::vector<std::wstring>& bins, const std::wstring& page_size) {
    const SorterStapler* sorter = press_model().sorter_stapler;
    // A press that finishes through a sorter stapler offers its bin only to
    // a type that reports one.
    const bool sorter_offered = sorter == nullptr || get_feature(HvHasSorterStapler) != 0;
    bins = group_names(ppd(), output_bin_group, [&](const std::wstring& bin) {
        // sorter may be null, but then sorter_offered is true and the test stops before the
        // dereference; keep this order.
        if (!sorter_offered && bin == sorter->bin)
            return false;
        return !forbids(output_bin_group.keyword, bin, page_size_group.keyword, page_size);
    });
}

std::wstring PrinterType::get_output_bin_text(const std::wstring& bin) {
    return group_text(ppd(), output_bin_group, bin);
}

std::wstring PrinterType::get_default_output_bin() {
    return group_default(ppd(), output_bin_group);
}
