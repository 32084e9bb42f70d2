// The colour path of job settings over a test folder of profiles and colour
// tweaks: profile descriptions, tweaks standing for themselves, the colour
// summary, and the profile catalogue's lookups it rests on.
#include "SettingsTestFolders.h"

#include "colour/ColorTweakFolder.h"
#include "colour/RIPProfiles.h"
#include "foundation/TextCatalogue.h"
#include "jobs/JobSettings.h"
#include "support/FileContents.h"
#include "support/LogFixture.h"
#include "support/TestProfiles.h"
#include "support/WidePath.h"

#include <gtest/gtest.h>

#include <vector>

using namespace settings_test;
using test_support::make_profile;

namespace {

class JobSettingsColourTest : public ::testing::Test {
protected:
    // Fills the folders before each test. File names and descriptions differ on purpose, "Bond
    // Paper" against "Bond 80 g", so that a result shows which of the two was used.
    void SetUp() override {
        // The colour summary takes the name of the rendering intent from this catalogue, so it has
        // to be open before a test asks for a text.
        ASSERT_TRUE(test_support::open_english_catalogue());
        test_support::write_file(folders_.colour("Profiles/Source") / "Short Run Color",
                                 make_profile("Short Run"));
        test_support::write_file(folders_.colour("Profiles/Destination") / "Bond Paper",
                                 make_profile("Bond 80 g"));
        test_support::write_file(folders_.colour("ICCDeviceLinks") / "Bond Link",
                                 make_profile("Link to Bond"));
        // The same name in two folders: the device-link folder comes first.
        test_support::write_file(folders_.colour("Profiles/Source") / "Bond Link",
                                 make_profile("Source Bond"));
        test_support::write_file(folders_.colour("Profiles/Source") / "Damaged",
                                 "not a profile at all");
        test_support::write_file(folders_.colour("ColorTargetAdjustments") / "Warmer", "YMtk");
    }

    std::wstring colour_path(const char* relative) const {
        return test_support::wide(folders_.colour(relative));
    }

    // The test framework builds a new fixture object for each test, so a file that one test adds
    // is written through that test's own folders object.
    SettingsTestFolders folders_;
};

TEST_F(JobSettingsColourTest, ProfileSettersTakeDescriptions) {
    // Pointers to members let one loop run the five setters over the six names, 30 combinations in
    // all. A new setter needs only a row with its function and its two fields.
    const struct {
        const char* name;
        void (JobSettings::*set)(const std::wstring&);
        std::wstring JobSettings::*profile;
        std::wstring JobSettings::*description;
    } setters[] = {
        {"link profile", &JobSettings::set_link_profile, &JobSettings::link_profile,
         &JobSettings::link_profile_description},
        {"CMYK link", &JobSettings::set_cmyk_link, &JobSettings::cmyk_link,
         &JobSettings::cmyk_link_description},
        {"source link", &JobSettings::set_source_link_profile, &JobSettings::source_link_profile,
         &JobSettings::source_link_description},
        {"CMYK source", &JobSettings::set_cmyk_source, &JobSettings::cmyk_source,
         &JobSettings::cmyk_source_description},
        {"destination", &JobSettings::set_destination_profile, &JobSettings::destination_profile,
         &JobSettings::destination_description},
    };
    const struct {
        std::wstring name;
        std::wstring description;
    } names[] = {
        {L"Bond Paper", L"Bond 80 g"},
        {L"Bond Link", L"Link to Bond"},
        {L"Warmer", L"Warmer"}, // a colour tweak stands for itself
        {L"Damaged", L""},
        {L"Missing", L""},
        {L"", L""},
    };
    for (const auto& setter : setters) {
        for (const auto& n : names) {
            SCOPED_TRACE(std::string(setter.name) + " = " + platform::to_utf8(n.name));
            JobSettings s;
            // The old text must be gone afterwards even if the profile is missing or damaged; a
            // setter that wrote only on success would leave it standing.
            s.*setter.description = L"old";
            (s.*setter.set)(n.name);
            // The name is kept whether or not a profile is found, so a missing file costs the
            // description but not the choice.
            EXPECT_EQ(s.*setter.profile, n.name);
            EXPECT_EQ(s.*setter.description, n.description);
        }
    }
    JobSettings by_path;
    // A full path is accepted in place of a name, and the description is read from the file it
    // points to.
    by_path.set_destination_profile(colour_path("Profiles/Source") + L"/Short Run Color");
    EXPECT_EQ(by_path.destination_description, L"Short Run");
}

TEST_F(JobSettingsColourTest, ColourPathResets) {
    JobSettings s;
    // Starts away from 2, so that the reset has something to change.
    s.colour_mode = 3;
    s.set_link_profile(L"Bond Link");
    s.set_source_link_profile(L"Bond Link");
    s.set_cmyk_link(L"Bond Link");
    s.clear_link_profiles();
    // The joined text is empty only if all four parts are. The CMYK link is checked separately
    // because clear_link_profiles() leaves it alone.
    EXPECT_EQ(s.link_profile + s.link_profile_description + s.source_link_profile +
                  s.source_link_description,
              L"");
    EXPECT_EQ(s.cmyk_link_description, L"Link to Bond");
    // Goes further than clear_link_profiles(): the mode returns to 2 and the CMYK link is emptied
    // together with its description.
    s.reset_colour_path();
    EXPECT_EQ(s.colour_mode, 2);
    EXPECT_EQ(s.cmyk_link + s.cmyk_link_description, L"");
}

TEST_F(JobSettingsColourTest, ColourSummary) {
    const std::wstring intent = get_text(415);
    struct Case {
        const char* name;
        int32_t mode;
        std::wstring link, source_link, cmyk_source, cmyk_link;
        std::wstring expected;
    };
    // In mode 3 the text runs source link, CMYK source, destination, then the intent in brackets;
    // an empty step drops out together with its arrow, as the second row shows. Otherwise a single
    // description is given, the link profile's before the CMYK link's, with no intent.
    const Case cases[] = {
        {"advanced, whole path", 3, L"", L"Bond Link", L"Short Run Color", L"",
         L"Link to Bond => Short Run => Bond 80 g (" + intent + L")"},
        {"advanced, destination only", 3, L"", L"", L"", L"", L"Bond 80 g (" + intent + L")"},
        {"basic, link profile first", 2, L"Bond Paper", L"", L"", L"Bond Link", L"Bond 80 g"},
        {"basic, CMYK link", 2, L"", L"", L"", L"Bond Link", L"Link to Bond"},
        {"basic, nothing", 2, L"", L"", L"", L"", L""},
        {"any other mode is basic", 1, L"", L"", L"", L"Bond Link", L"Link to Bond"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JobSettings s;
        s.colour_mode = c.mode;
        // Matches the intent text fetched at the top of the test, which the expected texts of mode
        // 3 contain.
        s.rendering_intent = 1;
        s.set_link_profile(c.link);
        s.set_source_link_profile(c.source_link);
        s.set_cmyk_source(c.cmyk_source);
        s.set_cmyk_link(c.cmyk_link);
        // Set for the basic rows too. That "basic, nothing" still expects an empty text shows that
        // the destination does not count in that mode.
        s.set_destination_profile(L"Bond Paper");
        EXPECT_EQ(s.get_colour_target_text(), c.expected);
    }
}

// The CMYK link's description is looked up afresh; the stored ones are read.
TEST_F(JobSettingsColourTest, DescriptionGetters) {
    JobSettings s;
    // The fields are assigned directly, since set_cmyk_link() would fill in the right description
    // and there would be nothing stale to detect.
    s.cmyk_link = L"Bond Link";
    s.cmyk_link_description = L"stale";
    s.cmyk_source_description = L"kept";
    EXPECT_EQ(s.get_cmyk_link_description(), L"Link to Bond");
    EXPECT_EQ(s.get_cmyk_source_description(), L"kept");
    s.cmyk_link.clear();
    // Without a link name the answer is empty; the stale text stored earlier is not used as a
    // fallback.
    EXPECT_EQ(s.get_cmyk_link_description(), L"");
}

TEST_F(JobSettingsColourTest, ProfilePathsResolveInFolderOrder) {
    const RIPProfiles profiles;
    std::wstring path = L"old";
    profiles.find_profile_path(L"Bond Link", path);
    EXPECT_EQ(path, profiles.device_link_folder() + L"/Bond Link");
    profiles.find_profile_path(L"Bond Paper", path);
    EXPECT_EQ(path, profiles.destination_folder() + L"/Bond Paper");
    // No such file exists, so the path comes back without a check that it leads anywhere.
    profiles.find_profile_path(L"/no/such/profile", path);
    EXPECT_EQ(path, L"/no/such/profile") << "a path is taken as it is";
    // path still holds /no/such/profile when the loop begins, so the first lookup shows that a
    // failed search empties it. The names . and .. exist in any folder, but as directories, and
    // must not pass for profiles.
    for (const std::wstring name : {L"Missing", L"", L".", L".."}) {
        profiles.find_profile_path(name, path);
        EXPECT_EQ(path, L"") << platform::to_utf8(name);
    }
}

TEST_F(JobSettingsColourTest, TweaksAreFoundOnlyInTheirFolder) {
    std::wstring folder;
    get_color_tweak_folder(folder);
    // Has the same content as the tweak in the right folder, so if it is turned down, the reason
    // is where it lies.
    test_support::write_file(folders_.colour("Profiles") / "Outside", "YMtk");
    const struct {
        std::wstring name;
        bool exists;
    } cases[] = {
        {L"Warmer", true},
        {folder + L"/Warmer", true},
        {L"Colder", false},
        {L"", false},
        {L"..", false},
        {L"::Profiles:Outside", false},
        {folder + L"/../Profiles/Outside", false},
        {colour_path("Profiles") + L"/Outside", false},
        // The folder part is compared as it is spelled, not as the disk resolves it.
        {colour_path("ColorTargetAdjustments") + L"/Warmer", false},
    };
    // A bare name and a path spelled with the tweak folder's own text are accepted. A path that
    // climbs out of that folder through .. is not, although there is a file at its end, and an
    // empty name finds nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::to_utf8(c.name));
        EXPECT_EQ(color_tweak_exists(c.name), c.exists);
    }
}

} // namespace
