// The option model's colour choices where start-up has set no source: the
// profile catalogue's profiles and the tweak folder's tweaks.
#include "JobFixture.h"

#include "colour/ColorTweak.h"
#include "colour/RIPProfiles.h"
#include "jobs/OptionSources.h"
#include "support/CatalogueFixture.h"
#include "support/TestProfiles.h"

#include <gtest/gtest.h>

namespace {

using job_test::JobFixture;
using Texts = std::vector<std::wstring>;

class CatalogueOptionSourcesTest : public JobFixture {
protected:
    // The name given to save is what the option lists later return. A failed ASSERT leaves only
    // this helper, not the test that called it.
    static void make_tweak(const std::wstring& name, int32_t type, int32_t kind,
                           const std::wstring& media) {
        ColorTweak tweak;
        tweak.reset();
        tweak.type = type;
        tweak.channel_kind = kind;
        tweak.media_name = media;
        tweak.profile_name = L"Some Profile";
        ASSERT_TRUE(tweak.save(name));
    }
};

TEST_F(CatalogueOptionSourcesTest, TheColourLibraryFillsTheListsWhenNoSourceIsSet) {
    // The source is shared by the whole program, so it is cleared first; get_option_sources must
    // then still supply one.
    set_option_sources(nullptr);
    // File name and inner description differ on purpose: the value of a choice is the file's path,
    // its text the description "Short run".
    test_support::write_file(folders.colour("Profiles/Source"), "Short Run Color",
                             test_support::make_profile("Short run"));
    test_support::write_file(folders.colour("Profiles/Destination"), "Bond Paper",
                             test_support::make_profile("Bond"));
    // The other three tweaks each miss this one's list for a reason of their own: Film Tweak has
    // another medium, Paper Tweak another tie, and Grey Tweak another channel kind.
    make_tweak(L"Link Tweak", ColorTweak::tied_to_device_link, ColorTweak::colour_kind,
               L"NormalBond");
    make_tweak(L"Film Tweak", ColorTweak::tied_to_device_link, ColorTweak::colour_kind,
               L"Transparency");
    make_tweak(L"Paper Tweak", ColorTweak::tied_to_paper_profile, ColorTweak::colour_kind,
               L"NormalBond");
    make_tweak(L"Grey Tweak", ColorTweak::not_tied, ColorTweak::grey_kind, L"");

    IOptionSources* sources = get_option_sources();
    ASSERT_NE(sources, nullptr);
    const RIPProfiles profiles;
    // The stale entry must vanish, since a call replaces the list and does not append to it. The
    // later calls reuse both lists and rely on the same rule.
    Texts values{L"stale"}, texts;
    sources->list_source_profiles(L"NormalBond", values, texts);
    EXPECT_EQ(values, Texts{profiles.source_folder() + L"/Short Run Color"});
    EXPECT_EQ(texts, Texts{L"Short run"});
    sources->list_destination_profiles(L"NormalBond", values, texts);
    EXPECT_EQ(texts, Texts{L"Bond"});
    sources->list_device_links(L"NormalBond", values, texts);
    EXPECT_TRUE(values.empty()) << "no device link is installed";

    sources->list_link_tweaks(L"NormalBond", values, texts);
    EXPECT_EQ(values, Texts{L"Link Tweak"});
    EXPECT_EQ(texts, Texts{L"Link Tweak"});
    sources->list_destination_tweaks(L"NormalBond", values, texts);
    EXPECT_EQ(values, Texts{L"Paper Tweak"});
    // Takes no medium, so the grey tweak is found although its media name is empty.
    sources->list_gray_adjustments(values, texts);
    EXPECT_EQ(values, Texts{L"Grey Tweak"});

    // The interpreter host's lists are not the colour library's.
    std::vector<std::wstring> names{L"stale"};
    // An unsupported list must still be emptied, or the caller would show old choices.
    sources->list_control_scales(4, names);
    EXPECT_TRUE(names.empty());
    sources->list_rgb_spaces(names);
    EXPECT_TRUE(names.empty());
}

} // namespace
