// The profile catalogue over colour folders of generated profiles: which
// profiles each list keeps, the media filter, the descriptions by language,
// and name lookups.
#include "colour/RIPProfiles.h"

#include "ProfileWriter.h"

#include "core/HalvionPrefs.h"
#include "platform/Unicode.h"
#include "support/CatalogueFixture.h"
#include "support/ProgramFolder.h"
#include "support/TempFolder.h"
#include "support/WidePath.h"

#include <gtest/gtest.h>

#include <lcms2.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using profile_maker::ProfileTexts;

// Profiles travel as strings so that they can be written like text files and patched by position.
// The range constructor keeps zero bytes.
std::string bytes_of(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// A device link has no connection space: that header field names its output space instead, here
// CMYK. Every other class gets Lab.
std::string text_profile(cmsProfileClassSignature device_class, cmsColorSpaceSignature space,
                         const ProfileTexts& texts) {
    const cmsColorSpaceSignature pcs =
        device_class == cmsSigLinkClass ? cmsSigCmykData : cmsSigLabData;
    return bytes_of(profile_maker::make_text_profile(device_class, space, pcs, texts));
}

// A program folder and preferences of their own, the language set, and these
// colour folders:
//   Profiles/Source       Bond Source (for Bond, with texts in five
//                         languages), Any Source (a 'desc' only), Bare (no
//                         texts), RGB Source, Abstract (CMYK), Not A Profile
//   Profiles/Destination  Film Paper (for Transparency), Bond Link
//   ICCDeviceLinks        CMYK Link, RGB Link, Bond Link
class Catalogue {
public:
    // RIPProfiles is constructed without arguments, so a Catalogue has to exist before it and
    // outlive it for the folders and the language to apply. An empty language leaves the
    // preference unset, which is a case of its own in the tests.
    explicit Catalogue(const std::wstring& language) {
        prefs_.initialize(nullptr);
        if (!language.empty())
            prefs_.set_language(language);
        const auto source = folders_.colour("Profiles/Source");
        const auto destination = folders_.colour("Profiles/Destination");
        const auto links = folders_.colour("ICCDeviceLinks");
        // The 'desc' text differs from the English localized text, so a test can tell which of the
        // two a description came from.
        ProfileTexts bond{"Bond source desc",
                          L"Bond",
                          {{"en", "US", L"Bond source"},
                           {"fr", "FR", L"Source bond"},
                           {"it", "IT", L"Sorgente bond"},
                           {"de", "DE", L"Bond-Quelle"},
                           {"es", "ES", L"Fuente bond"}}};
        test_support::write_file(source, "Bond Source",
                                 text_profile(cmsSigOutputClass, cmsSigCmykData, bond));
        // No media and no localized texts: this profile has to pass every media filter and stay
        // listed in every language.
        test_support::write_file(
            source, "Any Source",
            text_profile(cmsSigOutputClass, cmsSigCmykData, {"Any source", {}, {}}));
        // An input profile is a valid source too. Having no texts does not keep it off the list;
        // it appears with an empty description.
        test_support::write_file(source, "Bare",
                                 text_profile(cmsSigInputClass, cmsSigCmykData, {}));
        // This and the next two files must stay off the source list, each for a different reason:
        // the colour space, the device class, and content that is no profile at all.
        test_support::write_file(
            source, "RGB Source",
            text_profile(cmsSigDisplayClass, cmsSigRgbData, {"RGB source", {}, {}}));
        test_support::write_file(
            source, "Abstract",
            text_profile(cmsSigAbstractClass, cmsSigCmykData, {"Abstract", {}, {}}));
        test_support::write_file(source, "Not A Profile", "just text");
        test_support::write_file(
            destination, "Film Paper",
            text_profile(cmsSigOutputClass, cmsSigCmykData,
                         {"Film", L"Transparency", profile_maker::in_every_language(L"Film")}));
        // The same file name is used again among the device links with another description, so a
        // lookup by name shows which folder was searched first.
        test_support::write_file(
            destination, "Bond Link",
            text_profile(cmsSigOutputClass, cmsSigCmykData, {"Bond paper", {}, {}}));
        test_support::write_file(links, "CMYK Link",
                                 text_profile(cmsSigLinkClass, cmsSigCmykData, {"Link", {}, {}}));
        // Left out of the device link list because its input space is RGB, although its output is
        // CMYK like that of the other links.
        test_support::write_file(
            links, "RGB Link", text_profile(cmsSigLinkClass, cmsSigRgbData, {"RGB link", {}, {}}));
        test_support::write_file(links, "Bond Link",
                                 text_profile(cmsSigLinkClass, cmsSigCmykData, {"A link", {}, {}}));
    }

    // "name=description" of each entry, sorted: the folder's own order is
    // the file system's.
    static std::vector<std::string> shown(const std::vector<RIPProfileEntry>& entries) {
        std::vector<std::string> out;
        // For a path without a slash rfind returns npos, and adding 1 wraps to 0, so the whole
        // path is shown.
        for (const RIPProfileEntry& e : entries)
            out.push_back(platform::to_utf8(e.path.substr(e.path.rfind(L'/') + 1)) + "=" +
                          platform::to_utf8(e.description));
        std::sort(out.begin(), out.end());
        return out;
    }

    const test_support::ScopedProgramFolder& folders() const { return folders_; }

private:
    // The folders and the registry come before the preferences, so they are set up first and are
    // torn down only after the preferences are gone.
    test_support::ScopedProgramFolder folders_;
    test_support::ScopedRegistry registry_;
    HalvionPrefs prefs_;
};

using Names = std::vector<std::string>;

TEST(RIPProfilesTest, EachListKeepsItsKindOfCMYKProfileForTheMedia) {
    const Catalogue catalogue(L"English");
    const RIPProfiles profiles;
    const struct {
        const char* name;
        // A pointer to the member function lets one table drive all three lists, which share a
        // signature.
        void (RIPProfiles::*list)(std::vector<RIPProfileEntry>&, const std::wstring&) const;
        // The filter ignores case and drops only profiles that name a different media. With
        // "Transparency" the source list loses Bond Source, while Any Source and Bare name no
        // media and stay. An empty filter drops nothing for its media.
        std::wstring filter;
        Names expected;
    } cases[] = {
        {"sources for bond, any case",
         &RIPProfiles::list_source_profiles,
         L"bOND",
         {"Any Source=Any source", "Bare=", "Bond Source=Bond source"}},
        {"sources for film",
         &RIPProfiles::list_source_profiles,
         L"Transparency",
         {"Any Source=Any source", "Bare="}},
        {"sources for any media",
         &RIPProfiles::list_source_profiles,
         L"",
         {"Any Source=Any source", "Bare=", "Bond Source=Bond source"}},
        {"destinations for film",
         &RIPProfiles::list_destination_profiles,
         L"TRANSPARENCY",
         {"Bond Link=Bond paper", "Film Paper=Film"}},
        {"destinations for bond",
         &RIPProfiles::list_destination_profiles,
         L"Bond",
         {"Bond Link=Bond paper"}},
        {"device links with CMYK input",
         &RIPProfiles::list_device_links,
         L"Bond",
         {"Bond Link=A link", "CMYK Link=Link"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The placeholder entry shows that listing adds to the vector instead of replacing it. It
        // is removed again before the comparison.
        std::vector<RIPProfileEntry> entries(1); // listing appends
        (profiles.*c.list)(entries, c.filter);
        // Stops here if the list was cleared, because erasing from an empty vector is undefined.
        ASSERT_FALSE(entries.empty());
        entries.erase(entries.begin());
        EXPECT_EQ(Catalogue::shown(entries), c.expected);
    }
}

TEST(RIPProfilesTest, DescriptionsFollowTheLanguageAndOtherLanguagesLoseLocalizedProfiles) {
    const struct {
        std::wstring language;
        // Tells whether Bond Source is listed at all. In a language that its localized texts lack
        // it disappears from the list, and its description is empty as well; the 'desc' text does
        // not step in.
        bool listed;
        std::string description;
        std::wstring group;
    } cases[] = {
        {L"English", true, "Bond source", L"Bond"},
        {L"german", true, "Bond-Quelle", L"Bond"},
        {L"SPANISH", true, "Fuente bond", L"Bond"},
        // Without a language the 'desc' text serves, and no media is named.
        {L"", true, "Bond source desc", L""},
        {L"Japanese", false, "", L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::to_utf8(c.language));
        // Built anew for each case, before RIPProfiles, so that every language starts with its own
        // preferences and colour folders.
        const Catalogue catalogue(c.language);
        const RIPProfiles profiles;
        std::vector<RIPProfileEntry> entries;
        profiles.list_source_profiles(entries, L"");
        const auto bond =
            std::find_if(entries.begin(), entries.end(), [](const RIPProfileEntry& e) {
                return e.path.ends_with(L"/Bond Source");
            });
        // An assertion, because the entry is dereferenced below and must not be the end iterator
        // when it is expected to be listed.
        ASSERT_EQ(bond != entries.end(), c.listed);
        EXPECT_EQ(platform::to_utf8(profiles.get_description(L"Bond Source")), c.description);
        if (c.listed) {
            EXPECT_EQ(platform::to_utf8(bond->description), c.description);
            EXPECT_EQ(bond->group_text, c.group);
        }
        std::vector<RIPProfileEntry> films;
        profiles.list_destination_profiles(films, L"Transparency");
        // Bond Link has no localized texts and remains in every case. Film Paper makes the second
        // entry; without a language no media is read from it, so it passes the filter then too.
        EXPECT_EQ(films.size(), c.listed ? 2u : 1u) << "Film Paper has localized texts too";
    }
}

TEST(RIPProfilesTest, AFolderIsReadOnceAProcess) {
    const Catalogue catalogue(L"English");
    const RIPProfiles profiles;
    std::vector<RIPProfileEntry> before, after;
    // This first listing has to come before the new file is written, since it is what fixes the
    // contents of the list.
    profiles.list_source_profiles(before, L"");
    test_support::write_file(catalogue.folders().colour("Profiles/Source"), "Late Source",
                             text_profile(cmsSigOutputClass, cmsSigCmykData, {"Late", {}, {}}));
    // A new object still gives the old list, so the remembered folder contents are shared between
    // objects and not held by one of them.
    RIPProfiles().list_source_profiles(after, L"");
    EXPECT_EQ(Catalogue::shown(after), Catalogue::shown(before));
    EXPECT_EQ(profiles.get_description(L"Late Source"), L"Late")
        << "a lookup reads the file itself";
}

TEST(RIPProfilesTest, NamesResolveToTheFirstFolderThatHoldsThem) {
    const Catalogue catalogue(L"English");
    const RIPProfiles profiles;
    // Bond Link exists both as a destination and as a device link, and the device link folder
    // wins. The other names exist in one folder each and show that the source and destination
    // folders are searched as well.
    const struct {
        std::wstring name, path;
    } cases[] = {
        {L"Bond Link", profiles.device_link_folder() + L"/Bond Link"},
        {L"Any Source", profiles.source_folder() + L"/Any Source"},
        {L"Film Paper", profiles.destination_folder() + L"/Film Paper"},
        {L"Nowhere", L""},
        {L"", L""},
        // A path is a path, on disk or not.
        {L"/no/such/profile", L"/no/such/profile"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::to_utf8(c.name));
        // Starts with a value so that an unknown or empty name is seen to clear the path, not just
        // to leave it alone.
        std::wstring path = L"stale";
        profiles.find_profile_path(c.name, path);
        EXPECT_EQ(path, c.path);
    }
}

TEST(RIPProfilesTest, OnlyProfilesOfTheEnginesCMMCountAsItsOwn) {
    const Catalogue catalogue(L"English");
    std::string foreign = text_profile(cmsSigOutputClass, cmsSigCmykData, {"Foreign", {}, {}});
    // Bytes 4 to 7 of an ICC header hold the preferred CMM. Only these change, so the profile is
    // otherwise the same kind as Film Paper and the different answer comes from this field alone.
    foreign.replace(4, 4, "lcms");
    test_support::write_file(catalogue.folders().colour("Profiles/Destination"), "Foreign",
                             foreign);
    const RIPProfiles profiles;
    EXPECT_TRUE(profiles.has_engine_cmm(L"Film Paper"));
    EXPECT_FALSE(profiles.has_engine_cmm(L"Foreign"));
    // Content that is no profile and a name that is not found both count as no, without an error.
    EXPECT_FALSE(profiles.has_engine_cmm(L"Not A Profile"));
    EXPECT_FALSE(profiles.has_engine_cmm(L"Nowhere"));
}

TEST(RIPProfilesTest, DamagedProfilesHaveNoDescription) {
    // With no language set the description comes from the 'desc' tag, which is the one damaged
    // below.
    const Catalogue catalogue(L"");
    const std::string good = text_profile(cmsSigOutputClass, cmsSigCmykData, {"Good", {}, {}});
    const auto folder = catalogue.folders().colour("Profiles/Destination");
    // Works on a copy, so each case differs from the good profile in a single byte.
    auto damaged = [&](size_t at, uint8_t value) {
        std::string bytes = good;
        bytes[at] = char(value);
        return bytes;
    };
    // The description tag is the first in LittleCMS's table.
    const uint32_t desc_offset = (uint32_t(uint8_t(good[136])) << 24) |
                                 (uint32_t(uint8_t(good[137])) << 16) |
                                 (uint32_t(uint8_t(good[138])) << 8) | uint32_t(uint8_t(good[139]));
    // The table starts after the 128-byte header and the 4-byte count. Its first entry has the
    // signature at 132, the offset at 136 and the size at 140. If another tag came first, the
    // damage below would miss the description, so the test stops here.
    ASSERT_EQ(good.substr(128 + 4, 4), "desc");
    // Setting the top byte of a big-endian field makes it huge: 0xFF gives a count above four
    // billion, and 0x7F an offset or size above two billion. The last case keeps ten bytes of the
    // tag, which ends the file in the middle of the count that follows the type signature and the
    // reserved bytes.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"header only", good.substr(0, 128)},
        {"no file signature", damaged(36, 'x')},
        {"huge tag count", damaged(128, 0xFF)},
        {"tag beyond the end", damaged(128 + 4 + 4, 0x7F)},
        {"tag longer than the file", damaged(128 + 4 + 8, 0x7F)},
        {"cut inside the description", good.substr(0, desc_offset + 10)},
    };
    test_support::write_file(folder, "Good", good);
    // The control case: the undamaged profile is found and described, so the empty results below
    // come from the damage and not from the folder or the lookup.
    ASSERT_EQ(RIPProfiles().get_description(L"Good"), L"Good");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case name is also the file name, so each damaged profile is looked up under a name
        // of its own.
        test_support::write_file(folder, c.name, c.bytes);
        EXPECT_EQ(RIPProfiles().get_description(platform::from_utf8(c.name)), L"");
    }
}

} // namespace
