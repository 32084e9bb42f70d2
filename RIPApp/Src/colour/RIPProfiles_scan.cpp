// Reading profiles into catalogue entries: the header's class and space, and
// the description in the user-interface language.
#include "colour/RIPProfiles.h"

#include "colour/icc/iccDescription.h"
#include "colour/icc/iccHeader.h"
#include "colour/icc/iccMultiLocalizedUnicode.h"
#include "colour/icc/iccPortableIO.h"
#include "colour/icc/iccSignature.h"
#include "core/HalvionPrefs.h"
#include "foundation/FolderPaths.h"
#include "foundation/PathNames.h"
#include "foundation/StringConversion.h"
#include "platform/KernelPath.h"
#include "platform/Unicode.h"

namespace {

constexpr uint32_t localized_tag = icc_signature("oslU");
constexpr uint32_t description_tag = icc_signature("desc");

// The group text is kept under this code as both language and country.
constexpr const char* group_code = "01";

struct LanguageCode {
    const wchar_t* language; // the preference's name, compared without case
    const char* code;        // the ISO 639 code of its 'oslU' texts
};
constexpr LanguageCode language_codes[] = {
    {L"English", "en"}, {L"French", "fr"},  {L"Italian", "it"},
    {L"German", "de"},  {L"Spanish", "es"},
};

// Without preferences the result is empty, which makes read_entry pass over the localized texts
// and use the 'desc' text.
std::wstring language_preference() {
    return the_prefs != nullptr ? the_prefs->get_language() : std::wstring();
}

} // namespace

// Takes everything but the path, which it leaves as the caller set it. On false the entry may be
// partly filled, for instance with class, colour space and group text, so it must be dropped.
bool RIPProfiles::read_entry(iccPortableIO& profile, RIPProfileEntry& entry) {
    const std::wstring language = language_preference();
    entry.device_class = entry.colour_space = 0xFFFFFFFFu;
    entry.description.clear();
    entry.group_text.clear();

    std::unique_ptr<iccHeader> header;
    if (!profile.read_header(header))
        return false;
    entry.device_class = header->device_class();
    entry.colour_space = header->color_space();

    std::unique_ptr<iccMultiLocalizedUnicode> localized;
    // The language is tested first, so an empty one never reads the tag: even a localized profile
    // is then described by its 'desc' text and keeps an empty group text. Once the tag has been
    // read, the loop decides alone and 'desc' is no fallback. With "german" the comparison finds
    // L"German" and the text under "de" is taken; with "Dutch" the entry is refused.
    if (!language.empty() && profile.read_multi_localized(localized_tag, localized)) {
        entry.group_text = localized->lookup(group_code, group_code);
        for (const LanguageCode& known : language_codes)
            if (platform::equal_no_case(language, known.language)) {
                entry.description = localized->lookup_language(known.code);
                return true;
            }
        // Made for the five languages only: not offered in any other.
        return false;
    }

    std::unique_ptr<iccDescription> description;
    profile.read_description(description_tag, description);
    // The pointer, not the result of the read, decides whether there is a description.
    if (!description)
        return false;
    entry.description = widen(description->ascii_string());
    return true;
}

bool RIPProfiles::scan_folder(const std::wstring& folder, std::vector<RIPProfileEntry>& entries) {
    entries.clear();
    std::vector<std::wstring> names;
    list_files(folder, L"*.*", names);
    for (const std::wstring& name : names) {
        // A fresh entry for each file, as the previous one may have been moved into the list.
        RIPProfileEntry entry;
        entry.path = folder;
        append_to_path(entry.path, name);
        const auto kernel = platform::kernel_path(entry.path);
        iccPortableIO profile;
        // A path without a kernel form or a file that does not open skips only itself; the scan
        // goes on.
        if (!kernel || !profile.open_read(*kernel))
            continue;
        if (read_entry(profile, entry))
            entries.push_back(std::move(entry));
        // Reached for refused profiles too, so each file that was opened is closed before the next
        // one.
        profile.close();
    }
    return true;
}
