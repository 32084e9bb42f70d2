// The press media table and the default profiles it writes into a record, for
// both press models.
#include "OptionFixture.h"

#include "jobs/MediaTable.h"
#include "platform/Unicode.h"

using namespace option_test;

namespace {

// Applies a press media to a settings record under both press models and checks the profiles, the
// emptied link fields and the recorded changes that follow. A media key leads through MediaTable
// to five texts, some of which name the profiles that apply_media_defaults puts into the bound
// record; its second argument decides whether changes are recorded. The table answers for the
// press model in force, so each pass sets up a ScopedPressModel before it builds the record or
// looks anything up.
class MediaDefaultsTest : public OptionFixture {};

TEST_F(MediaDefaultsTest, MediaBringsTheModelsProfiles) {
    const wchar_t* const link_bond = L"(Bond) Business Graphics CMYK";
    const wchar_t* const link_cover = L"(Cover) Business Graphics CMYK";
    const wchar_t* const short_run = L"Short Run Color";
    // The three profiles are settled one by one: Commercial finds its source installed but neither
    // link nor destination. A key the model does not have empties all three, and so does a grey
    // job, even with a media that has profiles.
    const struct {
        const char* name;
        const PressModel& model;
        const wchar_t* media;
        // 0 for no job.
        int32_t rip_kind;
        // Installed profile names; empty for none.
        const wchar_t* link;
        const wchar_t* source;
        const wchar_t* destination;
    } cases[] = {
        {"plain paper", didav_dud_11x0_model(), L"NormalBond", 0, link_bond, short_run,
         L"Didav 11x0 NormalBond Paper"},
        {"plain paper", reved_redorudar_12_model(), L"NormalBond", 0, link_bond, short_run,
         L"Reved DA12 NormalBond Paper"},
        {"cover stock", didav_dud_11x0_model(), L"DUDCover", 0, link_cover, short_run,
         L"Didav 11x0 Cover Paper"},
        {"cover stock the press does not take", reved_redorudar_12_model(), L"DUDCover", 0, L"",
         L"", L""},
        {"a media that is no key", didav_dud_11x0_model(), L"Vellum", 0, L"", L"", L""},
        {"a media whose profiles are not installed", didav_dud_11x0_model(), L"Commercial", 0, L"",
         short_run, L""},
        {"a CMYK job", didav_dud_11x0_model(), L"NormalBond", 4, link_bond, short_run,
         L"Didav 11x0 NormalBond Paper"},
        {"a grey job", didav_dud_11x0_model(), L"NormalBond", 1, L"", L"", L""},
    };
    for (const auto& c : cases) {
        ScopedPressModel active(c.model);
        SCOPED_TRACE(platform::to_utf8(c.model.name) + ": " + c.name);
        JobSettings s = proof_press_settings();
        // Both link fields are filled first, so that finding them empty below proves they were
        // cleared, also for a media that is no key.
        s.set_link_profile(L"a computed link");
        s.set_source_link_profile(L"another");
        TestJob job;
        job.rip_kind = c.rip_kind;
        OptionModel model;
        // The job is optional: without one the media alone decides, and a rip kind of 4 gives the
        // same profiles as no job.
        model.bind(c.rip_kind != 0 ? as_job(job) : nullptr, &s);
        model.apply_media_defaults(c.media, false);

        // An empty name has to stand for an empty field; passing it on to profile would ask for a
        // profile without a name.
        const auto installed = [&](const char* folder, const wchar_t* name) {
            return *name == L'\0' ? std::wstring() : profile(folder, name);
        };
        EXPECT_EQ(s.cmyk_link, installed("ICCDeviceLinks", c.link));
        EXPECT_EQ(s.cmyk_source, installed("Profiles/Source", c.source));
        EXPECT_EQ(s.destination_profile, installed("Profiles/Destination", c.destination));
        EXPECT_EQ(s.link_profile, L"");
        EXPECT_EQ(s.source_link_profile, L"");
        // The CMYK source the cascade takes for a record that has none.
        if (c.rip_kind != 1) {
            // A grey job is left out because this function is given only the media: it cannot know
            // of the job that left cmyk_source empty.
            EXPECT_EQ(default_cmyk_source_for_media(c.media), s.cmyk_source);
        }
        // The record has changed, but with false as the second argument nothing is noted.
        EXPECT_TRUE(model.changes().empty());
    }
}

TEST_F(MediaDefaultsTest, TableHoldsTheCatalogueTexts) {
    for (const PressModel* press : {&didav_dud_11x0_model(), &reved_redorudar_12_model()}) {
        ScopedPressModel active(*press);
        SCOPED_TRACE(platform::to_utf8(press->name));
        MediaEntry entry;
        ASSERT_TRUE(MediaTable::lookup(L"EHWBond", entry));
        EXPECT_EQ(entry.texts[0], L"Extra Heavyweight Bond");
        EXPECT_EQ(entry.texts[1], L"(Bond) Business Graphics CMYK");
        EXPECT_EQ(entry.texts[2], L"Business Graphics");
        EXPECT_EQ(entry.texts[3], L"Short Run Color");
        // Of the five texts checked here only this one depends on the press: it begins with the
        // model's media_model_name.
        EXPECT_EQ(entry.texts[4], std::wstring(press->media_model_name) + L" EHWBond Paper");

        MediaEntry untouched;
        // A mark to show that a failed lookup leaves the caller's entry as it was.
        untouched.texts[0] = L"kept";
        EXPECT_FALSE(MediaTable::lookup(L"Vellum", untouched));
        EXPECT_FALSE(MediaTable::lookup(L"normalbond", untouched)) << "keys are compared exactly";
        EXPECT_EQ(untouched.texts[0], L"kept");
        // This comes after the check of the mark, since a lookup that succeeds fills the entry.
        // Only one of the two models has this key.
        EXPECT_EQ(MediaTable::lookup(L"DUDCover", untouched), press == &didav_dud_11x0_model());
    }
    EXPECT_EQ(MediaTable::on_text(), L"On");
    EXPECT_EQ(MediaTable::off_text(), L"Off");
}

// Recorded for the profile lists, as a media change on a page records them:
// only the profiles whose texts change, each with what the list showed.
TEST_F(MediaDefaultsTest, RecordedChangesAreThoseWhoseTextsDiffer) {
    for (const PressModel* press : {&didav_dud_11x0_model(), &reved_redorudar_12_model()}) {
        ScopedPressModel active(*press);
        SCOPED_TRACE(platform::to_utf8(press->name));
        JobSettings s = proof_press_settings();
        OptionModel model;
        open(model, s);

        // The record starts out with the NormalBond profiles, so applying them again changes no
        // text and records nothing.
        model.apply_media_defaults(L"NormalBond", true);
        EXPECT_TRUE(model.changes().empty()) << "the defaults are the current choices";

        model.apply_media_defaults(L"Transparency", true);
        const std::wstring model_name = press->media_model_name;
        // The entries carry the descriptions a list shows, not file names. The CMYK source is
        // absent because its text stays the same.
        const std::vector<std::tuple<int32_t, std::wstring, std::wstring>> expected = {
            {6, L"Bond link", L"Film link"},
            {8, paper_description(model_name + L" NormalBond Paper"),
             paper_description(model_name + L" Transparency")},
        };
        // The loop below indexes the entries by the expected count, so a different count has to
        // end the test here.
        ASSERT_EQ(model.changes().count(), int32_t(expected.size()));
        for (size_t i = 0; i < expected.size(); ++i) {
            const SettingsChange& c = model.changes().entries()[i];
            EXPECT_EQ(c.kind, std::get<0>(expected[i]));
            EXPECT_EQ(c.old_text, std::get<1>(expected[i]));
            EXPECT_EQ(c.new_text, std::get<2>(expected[i]));
            EXPECT_FALSE(c.flag);
        }
        // Recording does not replace applying: the record already holds the new profile.
        EXPECT_EQ(s.destination_profile, paper(L"Transparency"));
    }
}

} // namespace
