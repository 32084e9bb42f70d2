// The cascade of choice lists: a record opened as a property dialog opens it,
// or opened and then edited as a page edits it, for both press models; the
// settings after it, the change report and the state words.
#include "OptionFixture.h"
#include "SettingsFields.h"

#include "platform/Unicode.h"

#include <functional>
#include <optional>

using namespace option_test;
using settings_test::expect_same_settings;

namespace {

using S = OptionState;

// Which press models a case runs under. A case marked both runs once per model, so its
// expectations have to hold for the two of them. Where the models answer differently, there is one
// case for either model.
enum Models { both, didav_only, reved_only };

// One check on a setting's state word after the last call: the word ANDed with mask must equal
// bits. {0, few_choices, 0} asks for a clear bit and ignores the others, while a mask of ~0 with
// bits 0 asks for a word with nothing set.
struct StateBits {
    int32_t kind;
    int32_t mask;
    int32_t bits;
};

std::wstring describe(const SettingsChangeList& changes) {
    std::wstring text;
    for (const SettingsChange& c : changes.entries())
        text += L"{" + std::to_wstring(c.kind) + L", \"" + c.old_text + L"\", \"" + c.new_text +
                L"\", " + (c.flag ? L"flagged" : L"clear") + L"} ";
    return text;
}

// Compares the entries in order, so the same changes reported in another sequence fail. One flag
// gathers the result, and a mismatch prints both lists whole instead of one message per field.
void expect_report(const SettingsChangeList& changes, const std::vector<SettingsChange>& expected) {
    bool same = changes.entries().size() == expected.size();
    // A difference in size has already cleared same, so a shorter report is not indexed past its
    // end.
    for (size_t i = 0; same && i < expected.size(); ++i) {
        const SettingsChange& c = changes.entries()[i];
        same = c.kind == expected[i].kind && c.old_text == expected[i].old_text &&
               c.new_text == expected[i].new_text && c.flag == expected[i].flag;
    }
    SettingsChangeList wanted;
    for (const SettingsChange& c : expected)
        wanted.add(c.kind, c.old_text.c_str(), c.new_text.c_str(), c.flag);
    EXPECT_TRUE(same) << "got " << platform::to_utf8(describe(changes)) << "\nexpected "
                      << platform::to_utf8(describe(wanted));
}

// The table's functions reach the fixture's helpers through it.
class OptionCascadeTest : public OptionFixture {
public:
    using OptionFixture::paper;
    using OptionFixture::paper_description;
    std::wstring link(const std::wstring& name) const { return profile("ICCDeviceLinks", name); }
    // The active model's destination profile for a paper, and its text.
    std::wstring paper_text(const std::wstring& paper) const {
        // Depends on the active press model, so it has to be called while the case's
        // ScopedPressModel is in place. For Cover Paper it gives "paper ", the model's media name
        // and " Cover Paper", the description the fixture wrote into that profile.
        return paper_description(std::wstring(press_model().media_model_name) + L" " + paper);
    }
};

// One scenario, run in the order job, start, opening, edit, cascade. job and edit are plain
// function pointers and take only lambdas without captures; start is a std::function, so it can
// capture a helper such as film.
struct Case {
    const char* name;
    Models models;
    // A job of a capable input type; none when null.
    void (*job)(TestJob&);
    // The record before the dialog opens, from proof_press_settings.
    std::function<void(OptionCascadeTest&, JobSettings&)> start;
    // The page's edit after the dialog opened; null checks the opening.
    void (*edit)(JobSettings&);
    // What the call answers: rebuilds that replace a value do not count.
    bool result;
    // What the cascade changes in the record.
    std::function<void(OptionCascadeTest&, JobSettings&)> expected;
    std::function<std::vector<SettingsChange>(OptionCascadeTest&)> report;
    std::vector<StateBits> states;
};

// A pass keeps two records: s, which the model changes in place, and expected, a copy on which the
// case makes the same changes by hand. Comparing the two records also shows up a field that
// changed without being listed by the case.
TEST_F(OptionCascadeTest, ChangesCascadeThroughTheLists) {
    // Sets the media together with the link and destination profile that the fixture's tables list
    // for DUDCover, so that a later change of media has both profiles to replace.
    const auto cover_stock = [](OptionCascadeTest& t, JobSettings& s) {
        s.media_type = L"DUDCover";
        s.set_cmyk_link(t.link(L"(Cover) Business Graphics CMYK"));
        s.set_destination_profile(t.paper(L"Cover Paper"));
    };
    const auto film = [](OptionCascadeTest& t, JobSettings& s) {
        s.media_type = L"Transparency";
        s.set_cmyk_link(t.link(L"(Transparency) Business Graphics CMYK"));
        s.set_destination_profile(t.paper(L"Transparency"));
    };
    const auto simple_press = [](OptionCascadeTest&, JobSettings& s) {
        s.printer_type_name = L"Simple Press";
    };
    const auto nothing = [](OptionCascadeTest&, JobSettings&) {};
    const auto no_report = [](OptionCascadeTest&) { return std::vector<SettingsChange>{}; };

    const Case cases[] = {
        {"another printer type replaces the media it lacks and brings the media's profiles",
         both,
         nullptr,
         cover_stock,
         [](JobSettings& s) { s.printer_type_name = L"Simple Press"; },
         true,
         [](OptionCascadeTest& t, JobSettings& s) {
             s.printer_type_name = L"Simple Press";
             s.media_type = L"NormalBond";
             s.set_cmyk_link(t.link(L"(Bond) Business Graphics CMYK"));
             s.set_destination_profile(t.paper(L"NormalBond Paper"));
         },
         [](OptionCascadeTest& t) {
             // Kinds 3, 6 and 8 are the media, the CMYK link and the destination profile. The old
             // texts have no angle brackets, since these values were choices until the edit.
             return std::vector<SettingsChange>{
                 {3, L"Cover Stock", L"Plain Paper", false},
                 {6, L"Cover link", L"Bond link", false},
                 {8, t.paper_text(L"Cover Paper"), t.paper_text(L"NormalBond Paper"), false},
             };
         },
         {{1, S::few_choices, S::few_choices},
          {20, S::master_off, S::master_off},
          {16, S::forced, S::forced},
          {18, S::forced, S::forced}}},
        {"a resolution the only one of the PPD replaces",
         both,
         nullptr,
         [](OptionCascadeTest&, JobSettings& s) {
             s.printer_type_name = L"Simple Press";
             // Simple Press offers 600 dpi alone, so 1200 is not a choice from the start and the
             // report shows its text in angle brackets.
             s.resolution_x = s.resolution_y = 1200;
         },
         nullptr,
         true,
         [](OptionCascadeTest&, JobSettings& s) { s.resolution_x = s.resolution_y = 600; },
         [](OptionCascadeTest&) {
             return std::vector<SettingsChange>{{1, L"<1200 x 1200 dpi>", L"600 x 600 dpi", false}};
         },
         {{1, S::few_choices, S::few_choices}, {0, S::few_choices, 0}}},
        {"a media the tray lacks is replaced by the tray's first, with its profiles",
         both,
         nullptr,
         [](OptionCascadeTest&, JobSettings& s) { s.media_type = L"Superwhite"; },
         nullptr,
         false,
         [](OptionCascadeTest& t, JobSettings& s) {
             s.media_type = L"NormalBond";
             // proof_press_settings already holds the bond link and the NormalBond profile, so
             // these two lines leave the values as they were, and the report has the media entry
             // alone.
             s.set_cmyk_link(t.link(L"(Bond) Business Graphics CMYK"));
             s.set_destination_profile(t.paper(L"NormalBond Paper"));
         },
         [](OptionCascadeTest&) {
             return std::vector<SettingsChange>{{3, L"<Superwhite>", L"Normal Bond", false}};
         },
         {{3, S::placeholder, 0}}},
        {"a custom size stays with its tray only",
         both,
         nullptr,
         [](OptionCascadeTest&, JobSettings& s) {
             // The custom size is a choice while Tray2 is selected, so its text appears without
             // brackets in the report. Moving to Tray1 takes it off the list, and the size falls
             // back to Letter.
             s.set_input_slot(L"Tray2");
             s.page_size = L"Custom8.50x5.50";
         },
         [](JobSettings& s) { s.set_input_slot(L"Tray1"); },
         true,
         [](OptionCascadeTest&, JobSettings& s) {
             s.set_input_slot(L"Tray1");
             s.page_size = L"Letter";
         },
         [](OptionCascadeTest&) {
             return std::vector<SettingsChange>{
                 {4, L"8.50 x 5.50 SEF", L"Letter (8.50 x 11.00 in, 5100 x 6600 dots)", false}};
         },
         {}},
        {"calibration required of a printer without it is turned off",
         both,
         nullptr,
         [](OptionCascadeTest&, JobSettings& s) {
             s.printer_type_name = L"Simple Press";
             s.require_calibration = true;
         },
         nullptr,
         true,
         [](OptionCascadeTest&, JobSettings& s) { s.require_calibration = false; },
         [](OptionCascadeTest&) {
             return std::vector<SettingsChange>{{20, L"On", L"Off", false}};
         },
         {{20, S::master_off, S::master_off}}},
        {"duplexing the PPD forbids on film goes off",
         both,
         nullptr,
         [&](OptionCascadeTest& t, JobSettings& s) {
             film(t, s);
             // 1 is Long Edge. Opening turns it off although the call answers false: the record
             // and the report show the replacement, the return value does not.
             s.duplexing = 1;
         },
         nullptr,
         false,
         [](OptionCascadeTest&, JobSettings& s) { s.duplexing = 0; },
         [](OptionCascadeTest&) {
             return std::vector<SettingsChange>{{16, L"Long Edge", L"Off", false}};
         },
         {{16, S::forced, S::forced}}},
        {"stapling on a printer without a stapler goes off",
         both,
         nullptr,
         [](OptionCascadeTest&, JobSettings& s) {
             s.printer_type_name = L"Simple Press";
             s.stapling = 1;
         },
         nullptr,
         true,
         [](OptionCascadeTest&, JobSettings& s) { s.stapling = 0; },
         [](OptionCascadeTest&) {
             // Top Left is in angle brackets because Simple Press does not offer it; on Proof
             // Press 1, in the collation case below, the same value appears without them.
             return std::vector<SettingsChange>{{18, L"<Top Left>", L"None", false}};
         },
         {{18, S::forced, S::forced}}},
        {"a staple position brings collated, reversed output into the sorter stapler",
         didav_only,
         nullptr,
         [](OptionCascadeTest&, JobSettings& s) { s.reverse_order = false; },
         [](JobSettings& s) { s.stapling = 1; },
         true,
         [](OptionCascadeTest&, JobSettings& s) {
             // Stapling is the page's edit; the next three settings follow from it on this model.
             // The matching case for the other model has the same start and edit and leaves them
             // as they were.
             s.stapling = 1;
             s.reverse_order = true;
             s.collate = true;
             s.output_bin = L"SRT";
         },
         [](OptionCascadeTest&) {
             // Reverse order, collation and output bin, in that sequence. The comparison is by
             // position, so the order in which the cascade reports them is part of the test.
             return std::vector<SettingsChange>{{32, L"Off", L"On", false},
                                                {31, L"Off", L"On", false},
                                                {17, L"Standard Tray", L"Sorter Stapler", false}};
         },
         {}},
        {"a staple position alone",
         reved_only,
         nullptr,
         [](OptionCascadeTest&, JobSettings& s) { s.reverse_order = false; },
         [](JobSettings& s) { s.stapling = 1; },
         true,
         [](OptionCascadeTest&, JobSettings& s) { s.stapling = 1; },
         no_report,
         {}},
        {"uncollated output cannot be stapled in the sorter stapler",
         didav_only,
         nullptr,
         [](OptionCascadeTest&, JobSettings& s) {
             s.stapling = 1;
             s.collate = true;
             s.output_bin = L"SRT";
         },
         [](JobSettings& s) { s.collate = false; },
         true,
         [](OptionCascadeTest&, JobSettings& s) {
             s.collate = false;
             // Stapling gives way, not the page's edit: collate stays off and the output bin stays
             // at SRT.
             s.stapling = 0;
         },
         [](OptionCascadeTest&) {
             return std::vector<SettingsChange>{{18, L"Top Left", L"None", false}};
         },
         {}},
        {"uncollated stapled output",
         reved_only,
         nullptr,
         [](OptionCascadeTest&, JobSettings& s) {
             // The same record and edit as for the other model. Here stapling survives uncollated
             // output, and the call answers false with nothing reported.
             s.stapling = 1;
             s.collate = true;
             s.output_bin = L"SRT";
         },
         [](JobSettings& s) { s.collate = false; },
         false,
         [](OptionCascadeTest&, JobSettings& s) { s.collate = false; },
         no_report,
         {}},
        {"converted input cannot be duplexed",
         both,
         [](TestJob& j) { j.converter_flag = true; },
         nothing,
         [](JobSettings& s) { s.duplexing = 1; },
         true,
         [](OptionCascadeTest&, JobSettings& s) { s.duplexing = 0; },
         [](OptionCascadeTest&) {
             // The page's choice of Long Edge is undone by the same call because the job is marked
             // as converted. The state word shows unavailable here, where film shows forced.
             return std::vector<SettingsChange>{{16, L"Long Edge", L"Off", false}};
         },
         {{14, ~0, 0}, {16, S::unavailable, S::unavailable}}},
        {"duplexing turned off frees anti-aliasing",
         both,
         [](TestJob&) {},
         [](OptionCascadeTest&, JobSettings& s) { s.duplexing = 1; },
         [](JobSettings& s) { s.duplexing = 0; },
         true,
         [](OptionCascadeTest&, JobSettings& s) { s.duplexing = 0; },
         no_report,
         {{14, ~0, 0}}},
        {"duplexing turns anti-aliasing off",
         both,
         [](TestJob&) {},
         [](OptionCascadeTest&, JobSettings& s) { s.anti_aliasing = 2; },
         [](JobSettings& s) { s.duplexing = 1; },
         true,
         [](OptionCascadeTest&, JobSettings& s) {
             // The edited setting is kept and the other one yields. For anti_aliasing 1 is Off and
             // 2 is Medium, so Off is not zero as it is for duplexing.
             s.duplexing = 1;
             s.anti_aliasing = 1;
         },
         [](OptionCascadeTest&) {
             return std::vector<SettingsChange>{{14, L"Medium", L"Off", false}};
         },
         {{14, S::forced, S::forced}}},
        {"settings without a job keep their uncorrected CMYK link",
         both,
         nullptr,
         [](OptionCascadeTest&, JobSettings& s) { s.set_cmyk_link(L""); },
         nullptr,
         false,
         nothing,
         no_report,
         {}},
        {"nothing changed",
         both,
         nullptr,
         simple_press,
         [](JobSettings&) {},
         false,
         nothing,
         no_report,
         {}},
    };

    for (const PressModel* model : {&didav_dud_11x0_model(), &reved_redorudar_12_model()}) {
        // Has to come before start and stay in scope to the end of the pass: paper() and
        // paper_text() read the active model when start, expected and report run.
        ScopedPressModel active(*model);
        for (const Case& c : cases) {
            if ((c.models == didav_only && model != &didav_dud_11x0_model()) ||
                (c.models == reved_only && model != &reved_redorudar_12_model()))
                continue;
            SCOPED_TRACE(platform::to_utf8(model->name) + ": " + c.name);
            CapableType type;
            std::optional<TestJob> job;
            // A case with an empty job function still gets a default TestJob of CapableType; only
            // a null one binds the model without a job.
            if (c.job != nullptr) {
                job.emplace();
                job->type = &type;
                c.job(*job);
            }
            JobSettings s = proof_press_settings();
            c.start(*this, s);
            OptionModel options;
            options.bind(job ? as_job(*job) : nullptr, &s);
            options.compute_states(false, false);
            options.refresh_texts();
            // Copied before the opening, so whatever the opening replaces has to be named by a
            // case without an edit.
            JobSettings expected = s;
            const bool opened = options.on_setting_changed(true);
            if (c.edit != nullptr) {
                // From here the report covers the edit alone; what the opening had to replace is
                // dropped.
                options.clear_changes();
                c.edit(s);
                // Copied again after the opening and the edit, so the case names just what the
                // second call adds. In the last case, for example, the Simple Press record only
                // has to stay as the opening left it.
                expected = s;
                EXPECT_EQ(options.on_setting_changed(false), c.result);
            } else {
                EXPECT_EQ(opened, c.result);
            }
            c.expected(*this, expected);
            expect_same_settings(expected, s);
            expect_report(options.changes(), c.report(*this));
            for (const StateBits& b : c.states)
                EXPECT_EQ(options.get_state(b.kind) & b.mask, b.bits) << "kind " << b.kind;
        }
    }
}

// A job printed again from its RIP'ed pages holds its media and page size:
// the trays are those that feed them, and a media the printer no longer
// offers is shown as it is stored, not replaced.
TEST_F(OptionCascadeTest, HeldSettingsNarrowTheTraysAndStayAsStored) {
    // The first three strings are stored in the record, the rest is what opening it must give.
    // media and page_size are compared with the record again at the end of the pass, since held
    // settings must not move.
    const struct {
        const char* name;
        const wchar_t* media;
        const wchar_t* page_size;
        const wchar_t* slot;
        std::vector<std::wstring> trays;
        // Tray1 is missing from the second case's trays, so the slot moves to the first entry; in
        // the first case it is offered and stays.
        const wchar_t* slot_after;
        // A media the printer offers brings the usual four choices; one it lacks leaves a list of
        // that media alone.
        std::vector<std::wstring> media_choices;
    } cases[] = {
        {"film: tray 2 does not feed it",
         L"Transparency",
         L"Letter",
         L"Tray1",
         {L"", L"Tray1", L"ManualFeed"},
         L"Tray1",
         {L"NormalBond", L"HWBond", L"Transparency", L"DUDCover"}},
        {"a media the printer lacks",
         L"Superwhite",
         L"Letter",
         L"Tray1",
         {L"", L"ManualFeed"},
         L"",
         {L"Superwhite"}},
        {"a custom size: only the manual slot, and no automatic tray",
         L"NormalBond",
         L"Custom8.50x5.50",
         L"ManualFeed",
         {L"ManualFeed"},
         L"ManualFeed",
         {L"NormalBond", L"HWBond", L"Transparency", L"DUDCover"}},
    };
    CapableType type;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestJob job;
        job.type = &type;
        job.printable_again = true;
        JobSettings s = proof_press_settings();
        s.media_type = c.media;
        s.page_size = c.page_size;
        s.set_input_slot(c.slot);
        OptionModel model;
        model.bind(as_job(job), &s);
        model.compute_states(false, false);
        model.refresh_texts();
        model.on_setting_changed(true);

        std::vector<std::wstring> trays;
        for (int32_t i = 0; i < model.get_list_size(setting_kind::input_slot); ++i)
            trays.push_back(model.get_value(setting_kind::input_slot, i));
        EXPECT_EQ(trays, c.trays);
        // The slot may change, unlike the media and page size checked below: it is not one of the
        // held settings.
        EXPECT_EQ(s.input_slot, c.slot_after);
        std::vector<std::wstring> media;
        for (int32_t i = 0; i < model.get_list_size(setting_kind::media_type); ++i)
            media.push_back(model.get_value(setting_kind::media_type, i));
        EXPECT_EQ(media, c.media_choices);
        EXPECT_EQ(s.media_type, c.media);
        EXPECT_EQ(s.page_size, c.page_size);
    }
}

TEST_F(OptionCascadeTest, HeldMediaThePrinterLacksIsAPlaceholderLeftOutOfTheReport) {
    CapableType type;
    TestJob job;
    job.type = &type;
    job.printable_again = true;
    JobSettings s = proof_press_settings();
    s.media_type = L"Superwhite";
    OptionModel model;
    model.bind(as_job(job), &s);
    model.compute_states(false, false);
    model.refresh_texts();
    model.on_setting_changed(true);

    EXPECT_EQ(model.get_choice_text(setting_kind::media_type, -1), L"<Superwhite>");
    EXPECT_EQ(model.get_state(setting_kind::media_type) & S::placeholder, S::placeholder);
    const int32_t entry = model.changes().find(setting_kind::media_type);
    // find answers -1 for a kind without an entry, and the next line indexes with the result, so a
    // miss has to end the test here.
    ASSERT_GE(entry, 0);
    // The entry exists but is flagged, which keeps it out of the text below: format with its last
    // argument true leaves flagged entries out.
    EXPECT_TRUE(model.changes().entries()[size_t(entry)].flag);
    std::wstring report;
    model.changes().format(report, -1, true);
    EXPECT_EQ(report.find(L"Superwhite"), std::wstring::npos) << platform::to_utf8(report);
    EXPECT_EQ(s.media_type, L"Superwhite");
}

// The page sizes are shown at the record's resolution.
TEST_F(OptionCascadeTest, NewResolutionRedrawsThePageSizes) {
    JobSettings s = proof_press_settings();
    OptionModel model;
    open(model, s);
    EXPECT_EQ(model.get_choice_text(setting_kind::page_size, -1),
              L"Letter (8.50 x 11.00 in, 5100 x 6600 dots)");
    // Doubling the resolution doubles both dot counts, 5100 x 6600 to 10200 x 13200, while the
    // inches stay.
    s.resolution_x = s.resolution_y = 1200;
    EXPECT_TRUE(model.on_setting_changed(false));
    EXPECT_EQ(model.get_choice_text(setting_kind::page_size, -1),
              L"Letter (8.50 x 11.00 in, 10200 x 13200 dots)");
    // A redrawn text is not a replaced value, so the call answers true with an empty report.
    EXPECT_TRUE(model.changes().empty());
}

} // namespace
