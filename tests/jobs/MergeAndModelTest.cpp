// The merge of unlocked settings, kind by kind, and what the two press-model
// builds give a bare record.
#include "SettingsFields.h"

#include "core/PressModel.h"
#include "jobs/JobSettings.h"
#include "jobs/SettingLocks.h"
#include "platform/Unicode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

using namespace settings_test;

namespace {

// Checks which fields copy_unlocked takes from a source record for each setting kind, and which it
// changes whatever the locks say. KindLocks answers the merge from a fixed set of kinds, and
// differing_fields turns two records into the names of the fields that differ, so a failure tells
// which field went wrong. A copied field is noticed only where distinct_settings differs from a
// default record, so a new field needs a value of its own there. The last test makes each press
// model current in turn and checks what a bare record takes from it.
class KindLocks : public SettingLocks {
public:
    explicit KindLocks(std::set<int32_t> locked) : locked_(std::move(locked)) {}
    bool is_locked(int32_t kind) override { return locked_.count(kind) != 0; }

private:
    std::set<int32_t> locked_;
};

// Kinds run from 0 to 40 as in the table of fields below. A number outside that range leaves
// nothing out, so -1 gives all 41 kinds. A kind added above 40 needs a higher bound here, or it
// would count as unlocked in all tests that use this set.
std::set<int32_t> every_kind_but(int32_t kind) {
    std::set<int32_t> kinds;
    for (int32_t k = 0; k <= 40; ++k)
        if (k != kind)
            kinds.insert(k);
    return kinds;
}

// Whatever the locks, the merge empties the link profiles, clears
// clear_cmyk_source and takes these from the source.
const std::vector<std::string> always_merged = {"link_profile",        "link_profile_description",
                                                "source_link_profile", "source_link_description",
                                                "clear_cmyk_source",   "extra_flag_2",
                                                "extra_flag_3",        "extra_flag_4",
                                                "tracking_code",       "tracking_description",
                                                "no_input_slot"};

TEST(CopyUnlockedTest, EachKindCopiesItsFields) {
    // Fields listed under one kind are locked and copied together: unlocking 26 brings the first
    // page, the last page and the range flag, never one without the others. Kind 19 has no field,
    // so unlocking it must change nothing beyond the fixed part.
    const std::map<int32_t, std::vector<std::string>> fields_of_kind = {
        {0, {"printer_type_name"}},
        {1, {"resolution_x", "resolution_y"}},
        {2, {"input_slot"}},
        {3, {"media_type"}},
        {4, {"page_size"}},
        {5, {"rgb_source"}},
        {6, {"cmyk_link", "cmyk_link_description"}},
        {7, {"cmyk_source", "cmyk_source_description"}},
        {8, {"destination_profile", "destination_description"}},
        {9, {"rendering_intent"}},
        {10, {"gray_adjustment"}},
        {11, {"rotation"}},
        {12, {"control_scale"}},
        {13, {"k_control_scale"}},
        {14, {"anti_aliasing"}},
        {15, {"sharpness"}},
        {16, {"duplexing"}},
        {17, {"output_bin"}},
        {18, {"stapling"}},
        {19, {}},
        {20, {"require_calibration"}},
        {21, {"proof_mark", "proof_mark_value_1", "proof_mark_value_2"}},
        {22, {"colour_mode"}},
        {23, {"scale"}},
        {24, {"scale_to_fit"}},
        {25, {"copies"}},
        {26, {"first_page", "last_page", "page_range"}},
        {27, {"job_slug", "job_slug_value_1", "job_slug_value_2"}},
        {28, {"rip_only"}},
        {29, {"keep_ripped"}},
        {30, {"varl_proof"}},
        {31, {"collate"}},
        {32, {"reverse_order"}},
        {33, {"create_archive"}},
        {34, {"archive_input"}},
        {35, {"archive_ripped"}},
        {36, {"archive_path"}},
        {37, {"recombine_separations"}},
        {38, {"hold_for_preview", "create_preview"}},
        {39, {"pdf_password"}},
        {40, {"delete_input"}},
    };
    const JobSettings source = distinct_settings();
    JobSettings target;
    // Filled so that the merge has something to empty and clear. The resulting differences are
    // taken out again below, with the other names in always_merged.
    target.link_profile = L"to be emptied";
    target.clear_cmyk_source = true;
    const JobSettings before = target;
    for (const auto& [kind, fields] : fields_of_kind) {
        SCOPED_TRACE("only kind " + std::to_string(kind) + " unlocked");
        KindLocks locks(every_kind_but(kind));
        // Each kind starts from a fresh copy of the target; otherwise the fields merged for
        // earlier kinds would be counted again.
        JobSettings merged = target;
        merged.copy_unlocked(source, &locks);
        // Fields equal to the source now, apart from those always merged.
        std::vector<std::string> changed = differing_fields(before, merged);
        std::vector<std::string> expected = fields;
        // A name is removed only if it is there, because a field that is always merged need not
        // end up different from what it was before.
        for (const std::string& f : always_merged)
            if (std::find(changed.begin(), changed.end(), f) != changed.end())
                changed.erase(std::find(changed.begin(), changed.end(), f));
        // The order in which differing_fields reports names need not be that of the table, so both
        // lists are sorted before they are compared. For kind 1 both then hold resolution_x and
        // resolution_y.
        std::sort(changed.begin(), changed.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(changed, expected);
        // The comparison above proves only that the right fields changed. This one proves what
        // they changed to: none of them may still differ from the source.
        const std::vector<std::string> unlike_source = differing_fields(merged, source);
        for (const std::string& f : expected)
            EXPECT_EQ(std::count(unlike_source.begin(), unlike_source.end(), f), 0)
                << f << " not taken from the source";
    }
}

TEST(CopyUnlockedTest, EverythingLockedStillMergesTheFixedPart) {
    const JobSettings source = distinct_settings();
    JobSettings target;
    target.link_profile = L"link";
    target.link_profile_description = L"link description";
    target.source_link_profile = L"source link";
    target.source_link_description = L"source link description";
    target.clear_cmyk_source = true;
    // No kind is -1, so all of them are locked and what still changes is the fixed part alone.
    KindLocks locks(every_kind_but(-1));
    target.copy_unlocked(source, &locks);
    // The four texts are joined into one, which is empty only if each of them is.
    EXPECT_EQ(target.link_profile + target.link_profile_description + target.source_link_profile +
                  target.source_link_description,
              L"");
    EXPECT_FALSE(target.clear_cmyk_source);
    // These are taken from the source although no kind is unlocked.
    EXPECT_EQ(target.tracking_code, source.tracking_code);
    EXPECT_EQ(target.tracking_description, source.tracking_description);
    EXPECT_EQ(target.no_input_slot, source.no_input_slot);
    EXPECT_EQ(target.extra_flag_2, source.extra_flag_2);
    EXPECT_EQ(target.extra_text, JobSettings().extra_text) << "extra_text belongs to no kind";
    EXPECT_EQ(target.extra_flag_1, JobSettings().extra_flag_1);
    // An ordinary field for contrast: copies belongs to kind 25, which is locked, so the default
    // stays.
    EXPECT_EQ(target.copies, JobSettings().copies);
}

TEST(CopyUnlockedTest, NothingWithoutLocks) {
    JobSettings target;
    target.link_profile = L"stays";
    // Null locks do not mean that all is unlocked: the merge does nothing, and even the link
    // profile it would otherwise empty stays.
    target.copy_unlocked(distinct_settings(), nullptr);
    // The expected record is a default one with just the link profile set, so a change to another
    // field would be named here as well.
    EXPECT_TRUE(differing_fields(target,
                                 [] {
                                     JobSettings s;
                                     s.link_profile = L"stays";
                                     return s;
                                 }())
                    .empty());
}

TEST(PressModelTest, BothBuildsGiveTheirPlainPaper) {
    const struct {
        // A reference, not a copy, because the test below compares addresses to see that the very
        // same model is in force.
        const PressModel& model;
        const wchar_t* name;
        const char* printer_model;
        const wchar_t* destination;
    } models[] = {
        {didav_dud_11x0_model(), L"Didav DUD 11x0", "DUD11x0", L"Didav 11x0 NormalBond Paper"},
        {reved_redorudar_12_model(), L"Reved RedoRudar 12", "RedoRudar",
         L"Reved DA12 NormalBond Paper"},
    };
    for (const auto& m : models) {
        SCOPED_TRACE(platform::to_utf8(m.name));
        ScopedPressModel active(m.model);
        EXPECT_EQ(&press_model(), &m.model);
        EXPECT_STREQ(press_model().name, m.name);
        EXPECT_STREQ(press_model().printer_model, m.printer_model);
        // The record is built while the model is in force, since its default destination profile
        // comes from the current press model.
        EXPECT_EQ(JobSettings().destination_profile, m.destination);
    }
}

} // namespace
