#pragma once
// RIPProfiles: the catalogue of the ICC profiles a job's colour settings may
// name: the CMYK source and destination profiles and the device links with
// CMYK input that lie in the colour folders below the program folder
// ("Color/Profiles/Source", "Color/Profiles/Destination",
// "Color/ICCDeviceLinks").
//
// A folder is read the first time its list is asked for, and its entries are
// kept for the rest of the process: profiles added to or removed from a
// folder are seen after the next start. The descriptions are taken in the
// user-interface language the preferences name at that moment. The kept
// lists are held per folder path, so a process that changes its program
// folder (only tests do) reads the new folders afresh.
//
// Descriptions: a profile with the private localized tag 'oslU' shows its
// text for the user-interface language (English, French, Italian, German or
// Spanish) and is meant for the media its group text (language and country
// "01") names; with a language other than these five it is left out. Any
// other profile shows its 'desc' text and suits every media.
//
// Objects are handles on the shared catalogue; any thread may make and use
// one. Nothing here raises: an unreadable file is left out, a missing folder
// lists nothing.

#include <cstdint>
#include <string>
#include <vector>

class iccPortableIO;

struct RIPProfileEntry {
    std::wstring path;
    // The header's signatures; 0xFFFFFFFF until read.
    uint32_t device_class = 0xFFFFFFFFu;
    uint32_t colour_space = 0xFFFFFFFFu;
    std::wstring description;
    // The media the profile is meant for; empty when it names none.
    std::wstring group_text;
};

class RIPProfiles {
public:
    // Takes the three folder paths below the program folder.
    RIPProfiles();
    virtual ~RIPProfiles() = default;

    // Append, in the folder's order, the catalogued entries that pass the
    // filter: an empty filter, an entry without group text, or a group text
    // equal to the filter without regard to case. The list is not cleared.
    void list_source_profiles(std::vector<RIPProfileEntry>& entries,
                              const std::wstring& filter) const;
    void list_destination_profiles(std::vector<RIPProfileEntry>& entries,
                                   const std::wstring& filter) const;
    void list_device_links(std::vector<RIPProfileEntry>& entries, const std::wstring& filter) const;

    // A name holding a separator is a path and comes back unchanged; any other
    // is the first file of that name that opens in the device-link, source and
    // destination folders, in that order; "" when none does, or the name is "".
    void find_profile_path(const std::wstring& name, std::wstring& path) const;
    // The description of the profile a name or path leads to, as the
    // catalogue would show it; "" when the file is no readable profile.
    std::wstring get_description(const std::wstring& name) const;
    // Whether the profile a name or path leads to has a header that reads and
    // names the colour engine's own CMM, 'QZRT'.
    bool has_engine_cmm(const std::wstring& name) const;

    // An entry's class, colour space, description and group text from an open
    // profile; false when the profile is not to be catalogued (no readable
    // header, or an 'oslU' tag with a language other than the five).
    static bool read_entry(iccPortableIO& profile, RIPProfileEntry& entry);
    // Every file of the folder that opens as a profile and read_entry takes,
    // in the order the folder lists them; entries replaces what it held.
    // Always true.
    static bool scan_folder(const std::wstring& folder, std::vector<RIPProfileEntry>& entries);

    const std::wstring& source_folder() const { return source_folder_; }
    const std::wstring& destination_folder() const { return destination_folder_; }
    const std::wstring& device_link_folder() const { return device_link_folder_; }

private:
    std::wstring source_folder_;
    std::wstring destination_folder_;
    std::wstring device_link_folder_;
};
