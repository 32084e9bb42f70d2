#pragma once
// RIPProfiles: the ICC profiles in the colour folders (source, destination and
// device-link folders) that a job's colour settings name.
//
// This form answers what the job settings ask of the catalogue: where a named
// profile lies and what its description is. It reports no failure: a profile
// that cannot be read has an empty description. Objects are cheap handles;
// any thread may make and use one.

#include <string>

class RIPProfiles {
public:
    // Takes the three folders below the program folder.
    RIPProfiles();
    virtual ~RIPProfiles() = default;

    // A name holding a separator is a path and comes back unchanged; any other
    // is the first existing file of that name in the device-link, source and
    // destination folders, in that order; "" when none is, or the name is "".
    void find_profile_path(const std::wstring& name, std::wstring& path) const;
    // The description of the profile a name or path leads to: the text of its
    // 'desc' tag, widened in the current locale; "" when the profile cannot be
    // read or has none.
    std::wstring get_description(const std::wstring& name) const;
    // Whether the profile a name or path leads to has a header that reads and
    // names the colour engine's own CMM, 'QZRT'.
    bool has_engine_cmm(const std::wstring& name) const;

    const std::wstring& source_folder() const { return source_folder_; }
    const std::wstring& destination_folder() const { return destination_folder_; }
    const std::wstring& device_link_folder() const { return device_link_folder_; }

private:
    std::wstring source_folder_;
    std::wstring destination_folder_;
    std::wstring device_link_folder_;
};
