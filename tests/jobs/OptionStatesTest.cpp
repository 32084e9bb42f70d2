// The option model's state words: what the role, the job's origin and files
// and its input type leave to change, and the settings they force; the
// archive flags; locks and the merge of a named job set.
#include "OptionFixture.h"
#include "SettingsFields.h"

#include "core/CRoles.h"
#include "foundation/TextCatalogue.h"
#include "foundation/osl_exception.h"
#include "jobs/OptionLockReason.h"
#include "platform/Unicode.h"
#include "support/BuildTree.h"

#include <optional>
#include <set>

using namespace option_test;
using settings_test::expect_same_settings;

namespace {

using S = OptionState;

// Returns the kinds whose state word has at least one of the given bits, so a mask of several bits
// acts as "one of these". The result is an ordered set, which lets a test compare it whole: a bit
// missing from one kind and a stray bit on another both fail.
std::set<int32_t> kinds_with(const OptionModel& model, int32_t bit) {
    std::set<int32_t> kinds;
    for (int32_t kind = 0; kind < setting_kind::count; ++kind)
        if (model.get_state(kind) & bit)
            kinds.insert(kind);
    return kinds;
}

// Adds nothing to the shared fixture but a suite name. GoogleTest builds a new fixture object for
// each test, so a job made by as_job lives until the end of the test that asked for it.
class OptionStatesTest : public OptionFixture {};

// Read-only is the first argument of compute_states. The job and its input type are chosen so that
// a writable run would force settings, as the later tests show; here the record must come through
// untouched.
TEST_F(OptionStatesTest, ReadOnlyLocksEverySettingAndForcesNothing) {
    CapableType type({.anti_aliasing = false, .multi_page = false});
    TestJob job;
    job.type = &type;
    job.converter_flag = true;
    job.source_kind = 1;
    for (int32_t role : {0, 2}) {
        SCOPED_TRACE("role " + std::to_string(role));
        get_roles().set_current_role(role);
        JobSettings s = proof_press_settings();
        // Values that a writable run would change: without multi-page options duplexing goes to 0,
        // without anti-aliasing that value goes from 3 to 1, and stored link profiles are cleared.
        // If read-only handling let one of these steps through, the comparison with the copy below
        // would show it.
        s.set_input_slot(L"Tray2");
        s.page_size = L"Custom8.50x5.50";
        s.duplexing = 1;
        s.anti_aliasing = 3;
        s.varl_proof = true;
        s.link_profile = L"kept";
        // The copy has to be taken before bind, because the model works on the record through the
        // pointer and a later copy would already hold its changes.
        const JobSettings before = s;
        OptionModel model;
        model.bind(as_job(job), &s);
        model.compute_states(true, false);
        // The whole state word is compared, not just the lock bit, so a kind that also carried
        // unavailable or forced would fail. Role 2 adds no_right to the lock; role 0 has the lock
        // alone.
        const int32_t expected = role == 2 ? S::locked | S::no_right : S::locked;
        for (int32_t kind = 0; kind < setting_kind::count; ++kind)
            EXPECT_EQ(model.get_state(kind), expected) << "kind " << kind;
        expect_same_settings(before, s);
        // The custom size is remembered all the same, with its tray.
        EXPECT_TRUE(model.is_custom_size_mode());
    }
}

TEST_F(OptionStatesTest, RipedPagesLeaveOnlyHowTheyArePrinted) {
    // The kinds that must stay unlocked once pages are RIP'ed. The set is compared for equality,
    // so a new setting kind fails here if it is left unlocked without being added to the list.
    const std::set<int32_t> print_side = {2, 17, 18, 20, 25, 29, 31, 32, 33, 34, 35, 36, 40};
    CapableType type;
    // Three separate ways to reach the same lock: the job's state, per-job data that fixes the
    // settings, and the reprint argument of compute_states. Each row switches on one of them, so
    // none can hide behind another.
    const struct {
        const char* name;
        bool printable_again;
        bool fixed_settings;
        bool reprint;
    } cases[] = {
        {"RIP'ed job", true, false, false},
        {"intermediate file", false, true, false},
        {"reprint", false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestJob job;
        job.type = &type;
        job.printable_again = c.printable_again;
        job.fixed_settings = c.fixed_settings;
        JobSettings s = proof_press_settings();
        OptionModel model;
        model.bind(as_job(job), &s);
        model.compute_states(false, c.reprint);
        std::set<int32_t> unlocked;
        for (int32_t kind = 0; kind < setting_kind::count; ++kind)
            if (!model.is_locked(kind))
                unlocked.insert(kind);
        // Locked and unavailable are separate bits. Kinds 29 and 35 belong to the unlocked set in
        // all three rows, although the intermediate file makes both of them unavailable.
        EXPECT_EQ(unlocked, print_side);
        // An intermediate file keeps no RIP'ed pages of its own.
        EXPECT_EQ(model.get_state(29) & S::unavailable, c.fixed_settings ? S::unavailable : 0);
        EXPECT_EQ(model.get_state(35) & S::unavailable, c.fixed_settings ? S::unavailable : 0);
    }
}

TEST_F(OptionStatesTest, InputTypeForcesWhatItCannotUse) {
    // Starting values are mostly picked to differ from what a row forces: scale 0.5 has to become
    // 1.0, rotation 1 has to become 2, recombine_separations has to turn true. With the forced
    // value already in place, a step that did nothing would pass unnoticed.
    const auto start = [this] {
        JobSettings s = proof_press_settings();
        s.stapling = 2;
        s.page_range = true;
        s.collate = true;
        s.reverse_order = false;
        s.recombine_separations = false;
        s.scale = 0.5;
        s.scale_to_fit = true;
        s.rotation = 1;
        s.anti_aliasing = 3;
        s.pdf_password = L"secret";
        s.keep_ripped = true;
        s.archive_ripped = true;
        s.create_archive = true;
        return s;
    };
    // A null job_change or settings_change leaves the start as it is, and a null expected means
    // the record must not change. Kind 30 is forced in each row, so it depends on nothing the rows
    // vary. The function pointers accept the lambdas because these capture nothing.
    const struct {
        const char* name;
        Capabilities allows;
        void (*job_change)(TestJob&);
        void (*settings_change)(JobSettings&);
        std::set<int32_t> unavailable;
        std::set<int32_t> forced;
        void (*expected)(JobSettings&);
    } cases[] = {
        {"everything allowed", {}, nullptr, nullptr, {}, {30}, nullptr},
        {"no multi-page options, CMYK data",
         {.multi_page = false},
         nullptr,
         [](JobSettings& s) { s.duplexing = 1; },
         {10, 13, 16, 18, 26, 31, 32},
         {30},
         [](JobSettings& s) {
             // Duplexing was set to 1 by this row's settings_change and must fall back to 0.
             // Losing the multi-page options also makes kinds 10 and 13 unavailable, the same two
             // that the row without grey options loses.
             s.duplexing = 0;
             s.stapling = 0;
             s.page_range = false;
             s.collate = false;
             s.reverse_order = false;
         }},
        {"no separations choice",
         {.separations = false},
         nullptr,
         nullptr,
         {37},
         {30},
         [](JobSettings& s) { s.recombine_separations = true; }},
        {"no scaling",
         {.scaling = false},
         nullptr,
         nullptr,
         {23, 24},
         {30},
         [](JobSettings& s) {
             s.scale = 1.0;
             s.scale_to_fit = false;
         }},
        {"page size unknown",
         {},
         [](TestJob& j) { j.page_size_known = false; },
         nullptr,
         {23, 24},
         {30},
         [](JobSettings& s) {
             // An unknown page size has the same outcome as an input type that cannot scale, even
             // though this type allows scaling: kinds 23 and 24 are unavailable and the scale
             // returns to 1.0.
             s.scale = 1.0;
             s.scale_to_fit = false;
         }},
        {"no rotation",
         {.rotation = false},
         nullptr,
         nullptr,
         {11},
         {30},
         [](JobSettings& s) { s.rotation = 2; }},
        {"no anti-aliasing",
         {.anti_aliasing = false},
         nullptr,
         nullptr,
         {14},
         {30},
         [](JobSettings& s) { s.anti_aliasing = 1; }},
        {"no PDF password",
         {.pdf_password = false},
         nullptr,
         nullptr,
         {39},
         {30},
         [](JobSettings& s) { s.pdf_password.clear(); }},
        {"no page range", {.page_range = false}, nullptr, nullptr, {26}, {30}, nullptr},
        {"no grey options", {.gray_options = false}, nullptr, nullptr, {10, 13}, {30}, nullptr},
        {"RGB data, grey options only for single pages",
         {.multi_page = false},
         [](TestJob& j) { j.rip_kind = 2; },
         nullptr,
         {10, 13, 16, 18, 26, 31, 32},
         {30},
         [](JobSettings& s) {
             // The page range flag is cleared here together with the other multi-page settings. In
             // the row "no page range" kind 26 becomes unavailable too, but the stored flag stays
             // true.
             s.stapling = 0;
             s.page_range = false;
             s.collate = false;
         }},
        {"grey data",
         {},
         [](TestJob& j) { j.rip_kind = 1; },
         nullptr,
         {5, 6, 7, 8, 9, 12, 21, 22},
         {30},
         nullptr},
        {"intermediate file",
         {},
         [](TestJob& j) { j.fixed_settings = true; },
         nullptr,
         {29, 35},
         {30},
         [](JobSettings& s) {
             // Both flags about RIP'ed files drop, while create_archive keeps its starting value
             // of true.
             s.keep_ripped = false;
             s.archive_ripped = false;
         }},
        {"converted input",
         {},
         [](TestJob& j) { j.converter_flag = true; },
         [](JobSettings& s) { s.duplexing = 2; },
         {16},
         {30},
         [](JobSettings& s) { s.duplexing = 0; }},
        {"duplexing",
         {},
         nullptr,
         [](JobSettings& s) { s.duplexing = 2; },
         {},
         {14, 30},
         [](JobSettings& s) { s.anti_aliasing = 1; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CapableType type(c.allows);
        TestJob job;
        job.type = &type;
        if (c.job_change)
            c.job_change(job);
        JobSettings s = start();
        if (c.settings_change)
            c.settings_change(s);
        // Copied after settings_change and before bind, so the expected record differs from the
        // input by nothing but the row's own forced values.
        JobSettings expected = s;
        if (c.expected)
            c.expected(expected);
        OptionModel model;
        model.bind(as_job(job), &s);
        model.compute_states(false, false);
        // Both sets are compared in full, so each row also proves that the limit it tests does not
        // spill over to other kinds.
        EXPECT_EQ(kinds_with(model, S::unavailable), c.unavailable);
        EXPECT_EQ(kinds_with(model, S::forced), c.forced);
        expect_same_settings(expected, s);
    }
}

// The grey adjustment acts only on grey pages: where no job or input type can
// bring any it is off, with the reason for the page to show.
TEST_F(OptionStatesTest, TheGreyAdjustmentIsOffWithItsReasonWhereItCannotAct) {
    // The catalogue must be open before the table below is built, since the expected reasons are
    // read from it at that point. An assertion that ends the test is used because the later
    // comparisons would mean nothing without the texts.
    ASSERT_TRUE(test_support::open_english_catalogue());
    // This type stays registered for the whole test, so the rows without a job still find an
    // installed input type, but one that takes no grey options.
    CapableType colour_only({.gray_options = false});
    const struct {
        const char* name;
        bool with_job;
        bool grey_type_installed;
        std::wstring reason; // empty: the adjustment can act
    } cases[] = {
        {"a job of a colour type", true, false, format_text1(1080, colour_only.get_name())},
        {"settings for jobs to come, no grey input", false, false, get_text(1081)},
        {"settings for jobs to come, a grey input type", false, true, L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A CapableType is registered while it lives. The optional lets one row add a type that
        // allows grey options, and its end at the close of the loop body keeps that type out of
        // the following rows.
        std::optional<CapableType> grey;
        if (c.grey_type_installed)
            grey.emplace();
        TestJob job;
        job.type = &colour_only;
        JobSettings s = proof_press_settings();
        OptionModel model;
        // Without a job there is no input type to ask, so the answer rests on the installed types:
        // one that allows grey options is enough to keep the adjustment available.
        model.bind(c.with_job ? as_job(job) : nullptr, &s);
        model.compute_states(false, false);
        // The unavailable bit and the reason must agree: an empty reason in the table requires the
        // bit to be clear, and a text requires it to be set.
        EXPECT_EQ((model.get_state(setting_kind::gray_adjustment) & S::unavailable) != 0,
                  !c.reason.empty());
        EXPECT_EQ(model.get_reason(setting_kind::gray_adjustment), c.reason);
        EXPECT_EQ(model.get_reason(setting_kind::duplexing), L"") << "no reason where none is told";
    }
}

// A lock keeps the user from changing a setting but does not stop the model from correcting it.
// The job is RIP'ed, so duplexing is locked, yet 1 still becomes 0 because the input type has no
// multi-page options. A read-only run differs, as it corrects nothing.
TEST_F(OptionStatesTest, MultiPageLimitsWinOverLocks) {
    CapableType type({.multi_page = false});
    TestJob job;
    job.type = &type;
    job.printable_again = true;
    JobSettings s = proof_press_settings();
    s.duplexing = 1;
    s.stapling = 1;
    OptionModel model;
    model.bind(as_job(job), &s);
    model.compute_states(false, false);
    EXPECT_TRUE(model.is_locked(setting_kind::duplexing));
    EXPECT_EQ(s.duplexing, 0);
    EXPECT_EQ(s.stapling, 0);
}

TEST_F(OptionStatesTest, JobOriginAndFilesHoldTheirSettings) {
    // The map lists the state word expected for chosen kinds, without the lock bit. The expected
    // function lists the changes to the record beyond the clearing of the link profiles, which
    // applies to all rows.
    const struct {
        const char* name;
        void (*job_change)(TestJob&);
        bool reprint;
        std::map<int32_t, int32_t> states;
        void (*expected)(JobSettings&);
    } cases[] = {
        {"spooled by an input method",
         nullptr,
         false,
         {{40, 0}, {34, S::master_off}, {33, 0}},
         nullptr},
        {"submitted otherwise",
         [](TestJob& j) { j.source_kind = 1; },
         false,
         {{40, S::held_by_source}},
         [](JobSettings& s) { s.delete_input = false; }},
        {"reprint",
         nullptr,
         true,
         {{29, S::held_by_source}},
         [](JobSettings& s) { s.keep_ripped = true; }},
        {"spool file gone",
         [](TestJob& j) { j.spool_exists = false; },
         false,
         {{34, S::unavailable | S::master_off}, {33, 0}, {35, S::master_off}},
         [](JobSettings& s) { s.archive_input = false; }},
        {"spool file and RIP'ed files gone",
         [](TestJob& j) {
             j.spool_exists = false;
             j.produced_files = false;
         },
         false,
         {{33, S::unavailable},
          {34, S::unavailable | S::master_off},
          {35, S::unavailable | S::master_off}},
         [](JobSettings& s) {
             // With both the spool file and the RIP'ed files gone there is nothing left to
             // archive, so both flags drop and kind 33 becomes unavailable. With the spool file
             // alone missing, archive_ripped survives and kind 33 stays open.
             s.archive_input = false;
             s.archive_ripped = false;
             s.create_archive = false;
         }},
    };
    CapableType type;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestJob job;
        job.type = &type;
        if (c.job_change)
            c.job_change(job);
        JobSettings s = proof_press_settings();
        // Both archive flags are on while the archive switch is off. That is why kinds 34 and 35
        // carry master_off, and the first row shows that the flags themselves are kept in that
        // state.
        s.archive_input = true;
        s.archive_ripped = true;
        s.create_archive = false;
        s.link_profile = L"a computed link";
        s.source_link_profile = L"another";
        JobSettings expected = s;
        // A writable compute_states drops stored link profiles whatever the job's origin, so they
        // are cleared in the expected record before the row's own change is applied.
        expected.clear_link_profiles();
        if (c.expected)
            c.expected(expected);
        OptionModel model;
        model.bind(as_job(job), &s);
        model.compute_states(false, c.reprint);
        // The lock bit is masked out because a reprint locks kinds for reasons of its own, which
        // the test of RIP'ed pages covers.
        for (const auto& [kind, state] : c.states)
            EXPECT_EQ(model.get_state(kind) & ~S::locked, state) << "kind " << kind;
        expect_same_settings(expected, s);
    }
}

TEST_F(OptionStatesTest, ArchiveOptionsFollowWhatIsAvailable) {
    // The columns input and ripped are what the caller asks for; the last three are what the
    // record must hold afterwards. Asking for both without a spool file gives the RIP'ed files
    // alone, and the archive switch stays on for them.
    const struct {
        const char* name;
        bool spool_exists;
        bool lock_create;
        bool input;
        bool ripped;
        bool create_archive;
        bool archive_input;
        bool archive_ripped;
    } cases[] = {
        {"input only", true, false, true, false, true, true, false},
        {"neither", true, false, false, false, false, false, false},
        {"input without a spool file", false, false, true, true, true, false, true},
        {"switch locked", true, true, false, false, true, false, false},
    };
    CapableType type;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestJob job;
        job.type = &type;
        job.spool_exists = c.spool_exists;
        JobSettings s = proof_press_settings();
        // Starting with the switch on makes two rows meaningful: "neither" has to turn it off, and
        // "switch locked" has to leave it on while refusing the requested input archive.
        s.create_archive = true;
        OptionModel model;
        model.bind(as_job(job), &s);
        model.compute_states(false, false);
        // The lock is set after compute_states has worked out the state words and before the call
        // under test, so it is in force when the options are applied.
        model.set_locked(setting_kind::create_archive, c.lock_create);
        model.set_archive_options(c.input, c.ripped);
        EXPECT_EQ(s.create_archive, c.create_archive);
        EXPECT_EQ(s.archive_input, c.archive_input);
        EXPECT_EQ(s.archive_ripped, c.archive_ripped);
        // The expected master_off follows the two archive flags, not create_archive. In the row
        // "switch locked" create_archive is true, yet both flags are false and kinds 34 to 36 must
        // still show master_off.
        const bool any = c.archive_input || c.archive_ripped;
        for (int32_t kind : {34, 35, 36})
            EXPECT_EQ(model.get_state(kind) & S::master_off, any ? 0 : S::master_off)
                << "kind " << kind;
    }
}

TEST_F(OptionStatesTest, NamedJobSetTakesOnlyUnlockedSettings) {
    JobSettings s = proof_press_settings();
    OptionModel model;
    open(model, s);
    // Proves that the list was filled to begin with; otherwise the size of 0 checked at the end
    // could just mean that it had never been built.
    EXPECT_GT(model.get_list_size(setting_kind::media_type), 0);
    model.set_locked(setting_kind::media_type, true);
    // Kinds outside the valid range are tolerated: locking 99 has no effect, and asking about 99
    // or -1 answers false instead of reading past the state words.
    model.set_locked(99, true);
    EXPECT_FALSE(model.is_locked(99));
    EXPECT_FALSE(model.is_locked(-1));
    EXPECT_EQ(model.get_state(setting_kind::media_type) & S::locked, S::locked);

    // The set starts as a copy of the record, so the three settings changed here are the ones that
    // can show a difference. The locked media type must keep NormalBond while copies becomes 4.
    JobSettings set = s;
    set.media_type = L"HWBond";
    set.copies = 4;
    set.archive_input = true;
    model.load_settings(set);
    EXPECT_EQ(s.media_type, L"NormalBond");
    EXPECT_EQ(s.copies, 4);
    EXPECT_TRUE(s.create_archive);
    EXPECT_TRUE(s.archive_input);
    EXPECT_EQ(model.get_list_size(setting_kind::media_type), 0) << "the lists are built again";
}

// Calls that would write to a record throw when none is bound. Reading is allowed and yields empty
// strings.
TEST_F(OptionStatesTest, UnboundModelRefusesToChangeARecord) {
    OptionModel model;
    EXPECT_THROW(model.compute_states(false, false), osl_logic_error);
    EXPECT_THROW(model.on_setting_changed(true), osl_logic_error);
    EXPECT_THROW(model.apply_media_defaults(L"NormalBond", false), osl_logic_error);
    EXPECT_THROW(model.load_settings(JobSettings()), osl_logic_error);
    EXPECT_THROW(model.set_archive_options(true, true), osl_logic_error);
    // Both strings start with text, so the check fails if get_setting returns early and leaves the
    // caller's old values in place. Joining them tests both at once.
    std::wstring value = L"kept";
    std::wstring text = L"kept";
    model.get_setting(setting_kind::media_type, value, text);
    EXPECT_EQ(value + text, L"");
}

// A disabled control says why in its tool tip: the first reason of its state
// word, in words for the kind where the kind makes the difference.
TEST_F(OptionStatesTest, ADisabledSettingSaysWhy) {
    namespace k = setting_kind;
    // State words are put together by hand, so no model is needed. The rows with two bits fix the
    // order of precedence: no_right is reported before locked, and locked before forced. The same
    // unavailable bit gives different sentences for the password, rotation and proof mark.
    struct Case {
        int32_t kind, state;
        std::wstring reason;
    } cases[] = {
        {k::anti_aliasing, 0, L""},
        {k::pdf_password, S::unavailable, L"Only a PDF file takes a password."},
        {k::rotation, S::unavailable, L"The job's input type cannot use this setting."},
        {k::proof_mark, S::unavailable,
         L"A grayscale job has no color path: this color setting does not apply to it."},
        {k::anti_aliasing, S::forced,
         L"Two-sided pages are not anti-aliased: switch Duplexing off to choose anti-aliasing."},
        {k::duplexing, S::forced,
         L"The press cannot print both sides with this tray, media type or page size."},
        {k::stapling, S::forced, L"The press has no stapler."},
        {k::copies, S::held_by_source, L"The input method the job came from sets this value."},
        {k::archive_input, S::master_off, L"Switch Create Job Archive on to choose this."},
        {k::media_type, S::few_choices, L"There is nothing else to choose."},
        {k::cmyk_link, S::placeholder, L"The stored value is not available on this press."},
        {k::duplexing, S::locked | S::forced,
         L"This setting cannot change now: the job's pages are RIP'ed already, or the settings are "
         L"only shown."},
        {k::duplexing, S::no_right | S::locked, L"Your role may not change job settings."},
    };
    for (const Case& c : cases) {
        // The rows have no names, so the kind and the state number identify the one that failed.
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", state " << c.state);
        EXPECT_EQ(option_lock_reason(c.kind, c.state), c.reason);
    }
}

} // namespace
