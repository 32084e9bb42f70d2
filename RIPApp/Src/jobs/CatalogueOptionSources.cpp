/*
 * Fills the caller's pair of lists so that one index in values and texts describes one choice.
 * Each profile query hands list_profiles a pointer to the RIPProfiles lister it wants, and the
 * entries that come back are split into the two lists. Each tweak query collects names from a
 * colour-tweak function and gives them to list_tweaks, which uses them for both lists. Results
 * replace what the caller's vectors held, and nothing is kept in the object between calls.
 */
#include "jobs/CatalogueOptionSources.h"

#include "colour/ColorTweak.h"
#include "colour/RIPProfiles.h"

namespace {

using ProfileLister = void (RIPProfiles::*)(std::vector<RIPProfileEntry>&,
                                            const std::wstring&) const;

// The member pointer lets the three profile queries share this body; a lister has to match
// ProfileLister exactly, const included. When it finds nothing, both lists end up empty.
void list_profiles(ProfileLister lister, const std::wstring& media_type,
                   std::vector<std::wstring>& values, std::vector<std::wstring>& texts) {
    // A caller may reuse its vectors, so old choices go first; otherwise they would stay in front
    // of the new ones.
    values.clear();
    texts.clear();
    std::vector<RIPProfileEntry> entries;
    (RIPProfiles().*lister)(entries, media_type);
    // Both lists grow in the same step, which keeps their lengths and indexes matched.
    for (const RIPProfileEntry& entry : entries) {
        values.push_back(entry.path);
        texts.push_back(entry.description);
    }
}

// The tweak lister's names sort apart from its values: the names alone are
// the choices.
void list_tweaks(std::vector<std::wstring> names, std::vector<std::wstring>& values,
                 std::vector<std::wstring>& texts) {
    // The copy has to come before the move, which leaves names with unspecified content.
    values = names;
    texts = std::move(names);
}

} // namespace

void CatalogueOptionSources::list_device_links(const std::wstring& media_type,
                                               std::vector<std::wstring>& values,
                                               std::vector<std::wstring>& texts) {
    list_profiles(&RIPProfiles::list_device_links, media_type, values, texts);
}

void CatalogueOptionSources::list_source_profiles(const std::wstring& media_type,
                                                  std::vector<std::wstring>& values,
                                                  std::vector<std::wstring>& texts) {
    list_profiles(&RIPProfiles::list_source_profiles, media_type, values, texts);
}

void CatalogueOptionSources::list_destination_profiles(const std::wstring& media_type,
                                                       std::vector<std::wstring>& values,
                                                       std::vector<std::wstring>& texts) {
    list_profiles(&RIPProfiles::list_destination_profiles, media_type, values, texts);
}

void CatalogueOptionSources::list_link_tweaks(const std::wstring& media_type,
                                              std::vector<std::wstring>& values,
                                              std::vector<std::wstring>& texts) {
    // The lister demands a second list; profiles only receives it and is dropped on return.
    std::vector<std::wstring> names, profiles;
    list_color_tweaks_of_type2(names, profiles, media_type);
    list_tweaks(std::move(names), values, texts);
}

void CatalogueOptionSources::list_destination_tweaks(const std::wstring& media_type,
                                                     std::vector<std::wstring>& values,
                                                     std::vector<std::wstring>& texts) {
    std::vector<std::wstring> names, profiles;
    list_color_tweaks_of_type3(names, profiles, media_type);
    list_tweaks(std::move(names), values, texts);
}

void CatalogueOptionSources::list_gray_adjustments(std::vector<std::wstring>& values,
                                                   std::vector<std::wstring>& texts) {
    std::vector<std::wstring> names, paths;
    // This query has no media type to pass on, so the selection rests on the constants not_tied
    // and grey_kind.
    list_color_tweaks(L"", L"", names, paths, ColorTweak::not_tied, ColorTweak::grey_kind);
    list_tweaks(std::move(names), values, texts);
}

void CatalogueOptionSources::list_control_scales(int32_t, std::vector<std::wstring>& names) {
    // Cleared all the same, so that a reused vector does not keep names from an earlier call.
    names.clear();
}

void CatalogueOptionSources::list_rgb_spaces(std::vector<std::wstring>& names) {
    names.clear();
}
