// The PPD features a document carries, taken into its job's settings against
// the job's printer type, and the input slot re-checked against the PPD's
// constraints for the page size and the media.

#include "core/CoreObjects_private.h"
#include "core/CoreParts.h"
#include "engine/StdRIPPipeLine.h"
#include "foundation/JobReportMessages.h"
#include "foundation/TextCatalogue.h"
#include "support/EngineTestBed.h"
#include "support/FakePrinterType.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>

namespace {

using namespace job_state;
using test_support::EngineFixture;
using test_support::scripted_stage;
using test_support::ScriptedStage;

// Widens access to the pipeline's protected members so that a test can give it a job and then call
// one step directly, without starting a run. Each test follows the same path: holding() builds a
// pipeline with a checked-out job, the test adjusts that job, handle() or choose() acts on it, and
// the outcome is read from the job in the pipeline and, for features, from the list's copy too.
// check_in_job() ends the pipeline's hold on the job.
class OpenRIPPipeLine : public StdRIPPipeLine {
public:
    using StdPipeLine::add_stage;
    using StdRIPPipeLine::job;
    using StdRIPPipeLine::set_job;

    // Takes no lock itself, unlike choose(), and returns the handler's answer unchanged. The
    // feature test expects false for each keyword, whether or not the job was written back.
    bool handle(Message& message) { return handle_done_message(message); }
    // Holds the pipeline's message lock around the call. A null type is allowed and leaves the
    // slot as it is, which the last test relies on.
    void choose(IPrinterTypeAccess* type) {
        MessageLock lock(*this);
        choose_input_slot(type);
    }
};

using Pipeline = InterfacePtr<HvObject<OpenRIPPipeLine>>;

// The input slots of the input methods' settings, by input id.
class SlotsOfInputs : public ICoreInputList {
public:
    void load(const std::wstring&) override {}
    void add_listener(IMessageDest*) override {}
    void remove_listeners() override {}
    void save() override {}
    void clear() override {}
    int32_t largest_id() override { return 0; }
    void release_all() override {}
    std::vector<std::wstring> folders_with_feature(int32_t) override { return {}; }
    // The one member here with behaviour of its own. For an unknown id it returns false and leaves
    // slot untouched, so a caller must look at the result before using the text.
    bool get_input_slot(int32_t input_id, std::wstring& slot) override {
        const auto it = slots.find(input_id);
        if (it == slots.end())
            return false;
        slot = it->second;
        return true;
    }
    // Only input 7 has a slot. The cases use 7 for a hit, and 9 for an input method that is no
    // longer there.
    std::map<int32_t, std::wstring> slots{{7, L"Tray2"}};
};

// Every pipeline in these tests holds a job with this one id, so the loops clear the list before
// the next case checks it out again.
constexpr int32_t job_id = 5;
const std::wstring press = L"Proof Press 1";

class PPDFeaturesTest : public EngineFixture {
protected:
    // The link takes the address of a member. That works here because types and inputs are already
    // constructed when the constructor's body runs.
    PPDFeaturesTest() {
        types.add(test_support::make_proof_press());
        core_state().input_list_link.set(&inputs);
    }
    // Runs before the members are destroyed, so the core state does not keep a pointer to a dead
    // inputs object. Setting null a second time, after a test that already unlinked the list, is
    // fine.
    ~PPDFeaturesTest() override { core_state().input_list_link.set(nullptr); }

    // A pipeline holding a job of the proof press, Letter on Normal Bond in
    // tray 1, with one stage that never runs.
    Pipeline holding() {
        Pipeline pipeline(new HvObject<OpenRIPPipeLine>(), false);
        pipeline->add_stage(scripted_stage(ScriptedStage::pass_everything));
        JobCheckout job = checked_out_job(job_id, ripping);
        job->settings.set_printer_type_name(press);
        job->settings.set_media(L"NormalBond");
        job->settings.set_page_size(L"Letter");
        job->settings.set_input_slot(L"Tray1");
        // Writes the settings to the list before the pipeline takes the job. Without this step the
        // stored copy would lack NormalBond, Letter and Tray1, which the cases without a
        // write-back compare against.
        list.update(job);
        // Ownership moves to the pipeline here, so from now on the job is reached through
        // pipeline->job().
        pipeline->set_job(std::move(job));
        return pipeline;
    }
    // Dereferences the lookup's result unchecked, so it may be called only while types has the
    // press registered under this name.
    IPrinterTypeAccess& proof_press() { return *find_loaded_printer_type(press); }

    test_support::FakePrinterTypes types;
    SlotsOfInputs inputs;
};

// Each feature keyword, with what it leaves in the settings, the job's
// warnings and the queued copy.
TEST_F(PPDFeaturesTest, FeatureKeywordsChangeTheSettingsTheyName) {
    // rip_kind and input_id are put into the job before the feature is handled; media to notes are
    // what the pipeline's job must hold afterwards. written_back tells whether the list's copy
    // must show the same settings or still the original ones.
    struct Case {
        const char* name;
        const char* keyword;
        const char* option;
        int32_t rip_kind;
        int32_t input_id;
        std::wstring media, page_size, slot, type_name;
        std::vector<std::wstring> notes;
        bool written_back;
    };
    auto text2 = [](uint32_t id, const std::wstring& a, const std::wstring& b) {
        return format_text2(id, a, b);
    };
    // The job and its stored copy can differ. With "Spooler" on input 7, the pipeline's job
    // changes from Tray1 to Tray2 while the list keeps Tray1. The reverse also occurs: choosing
    // the media the job already has changes nothing, yet counts as written back. For a new media,
    // kind 4 gets texts 893 and 894 joined into a single note, and kind 1 gets 893 alone.
    const Case cases[] = {
        {"a new media on a colour job",
         "*MediaType",
         "HWBond",
         4,
         0,
         L"HWBond",
         L"Letter",
         L"Tray1",
         press,
         {text2(893, L"Normal Bond", L"Heavyweight Bond") + text2(894, L"@before", L"@after")},
         true},
        {"a new media on a grey job",
         "*MediaType",
         "HWBond",
         1,
         0,
         L"HWBond",
         L"Letter",
         L"Tray1",
         press,
         {text2(893, L"Normal Bond", L"Heavyweight Bond")},
         true},
        {"the media the job has",
         "*MediaType",
         "NormalBond",
         4,
         0,
         L"NormalBond",
         L"Letter",
         L"Tray1",
         press,
         {},
         true},
        {"no media", "*MediaType", "", 4, 0, L"NormalBond", L"Letter", L"Tray1", press, {}, true},
        {"a media the PPD lacks",
         "*MediaType",
         "Vellum",
         4,
         0,
         L"NormalBond",
         L"Letter",
         L"Tray1",
         press,
         {text2(892, L"Vellum", L"Normal Bond")},
         true},
        {"a page size", "*PageSize", "A4", 4, 0, L"NormalBond", L"A4", L"Tray1", press, {}, true},
        {"a custom page size",
         "*PageSize",
         "Custom",
         4,
         0,
         L"NormalBond",
         L"Custom",
         L"Tray1",
         press,
         {},
         true},
        {"a page region the PPD lacks",
         "*PageRegion",
         "B5",
         4,
         0,
         L"NormalBond",
         L"Letter",
         L"Tray1",
         press,
         {text2(885, L"B5", L"Letter")},
         true},
        {"the custom page size feature",
         "*CustomPageSize",
         "True",
         4,
         0,
         L"NormalBond",
         L"Custom",
         L"Tray1",
         press,
         {},
         true},
        {"a slot",
         "*InputSlot",
         "Tray2",
         4,
         0,
         L"NormalBond",
         L"Letter",
         L"Tray2",
         press,
         {},
         true},
        {"a slot the PPD lacks",
         "*InputSlot",
         "Tray9",
         4,
         0,
         L"NormalBond",
         L"Letter",
         L"Tray1",
         press,
         {},
         false},
        {"the spooler's slot of an input method",
         "*InputSlot",
         "Spooler",
         4,
         7,
         L"NormalBond",
         L"Letter",
         L"Tray2",
         press,
         {},
         false},
        {"the spooler's slot of a user's job",
         "*InputSlot",
         "Spooler",
         4,
         0,
         L"NormalBond",
         L"Letter",
         L"",
         press,
         {},
         false},
        {"the spooler's slot of a deleted input method",
         "*InputSlot",
         "Spooler",
         4,
         9,
         L"NormalBond",
         L"Letter",
         L"",
         press,
         {},
         false},
        {"a device name",
         "*OQDeviceName",
         "Other Press",
         4,
         0,
         L"NormalBond",
         L"Letter",
         L"Tray1",
         L"Other Press",
         {},
         true},
        {"the other device name",
         "*TzDeviceName",
         "Other Press",
         4,
         0,
         L"NormalBond",
         L"Letter",
         L"Tray1",
         L"Other Press",
         {},
         true},
        {"a keyword of no interest",
         "*Duplex",
         "DuplexNoTumble",
         4,
         0,
         L"NormalBond",
         L"Letter",
         L"Tray1",
         press,
         {},
         false},
        {"a keyword in another case",
         "*mediatype",
         "HWBond",
         4,
         0,
         L"NormalBond",
         L"Letter",
         L"Tray1",
         press,
         {},
         false},
    };
    // Mirrors the settings made in holding() and must be changed together with them. Only its
    // media, page size, slot and type name are compared.
    const Case original{"", "", "", 0, 0, L"NormalBond", L"Letter", L"Tray1", press, {}, false};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pipeline pipeline = holding();
        Job& job = *pipeline->job();
        // Set after holding() updated the list, so this changes the pipeline's job alone.
        job.rip_kind = c.rip_kind;
        job.input_id = c.input_id;
        // Must be read before the feature is handled, since a new media's defaults can change the
        // colour path.
        const std::wstring colour_path_before = job.settings.get_colour_target_text();
        JobPSFeatureMessage feature(1, c.keyword, c.option);
        EXPECT_FALSE(pipeline->handle(feature));
        EXPECT_EQ(job.settings.media_type, c.media);
        EXPECT_EQ(job.settings.page_size, c.page_size);
        EXPECT_EQ(job.settings.input_slot, c.slot);
        EXPECT_EQ(job.settings.printer_type_name, c.type_name);
        // "@before" and "@after": the colour paths before and after the
        // media's defaults.
        std::vector<std::wstring> notes = c.notes;
        for (std::wstring& note : notes) {
            // Seven is the length of "@before", and six below that of "@after". A note without a
            // placeholder passes through unchanged.
            if (const size_t at = note.find(L"@before"); at != std::wstring::npos)
                note.replace(at, 7, colour_path_before);
            if (const size_t at = note.find(L"@after"); at != std::wstring::npos)
                note.replace(at, 6, job.settings.get_colour_target_text());
        }
        // Compares the whole list, so an extra, missing or reordered note fails, and an empty
        // expectation means that no note was added.
        EXPECT_EQ(job.notes, notes);
        // What the list holds: the changes when the feature wrote the job
        // back, the job as it was otherwise.
        const auto stored = queued(job_id);
        ASSERT_NE(stored, nullptr);
        const Case& shown = c.written_back ? c : original;
        EXPECT_EQ(stored->settings.media_type, shown.media);
        EXPECT_EQ(stored->settings.page_size, shown.page_size);
        EXPECT_EQ(stored->settings.input_slot, shown.slot);
        EXPECT_EQ(stored->settings.printer_type_name, shown.type_name);
        // The job goes back before the list is emptied, and the emptied list lets the next case
        // start again with the same id.
        pipeline->check_in_job();
        list.clear();
    }
    // Checked once after the loop, so a line logged during any case fails the test, including the
    // slot the PPD lacks and the deleted input method.
    EXPECT_TRUE(new_log_lines().empty());
}

// The job starts with Tray1, so the empty slot at the end comes from handling the feature and not
// from the set-up.
TEST_F(PPDFeaturesTest, TheSpoolersSlotWithoutAnInputListIsEmptiedAndLogged) {
    core_state().input_list_link.set(nullptr);
    Pipeline pipeline = holding();
    JobPSFeatureMessage feature(1, "*InputSlot", "Spooler");
    pipeline->handle(feature);
    EXPECT_EQ(pipeline->job()->settings.input_slot, L"");
    log.expect_error_line(L"Initializer Error: \"Input List\" pointer is NULL.");
    pipeline->check_in_job();
}

// The slot against the proof press's constraints: tray 2 takes neither
// Tabloid nor transparencies, tray 1 no transverse A4; the manual feed takes
// everything.
TEST_F(PPDFeaturesTest, TheInputSlotFollowsTheConstraintsOfSizeAndMedia) {
    // slot, page_size and media are the input. A note of nullopt means that the job must get no
    // note at all; otherwise it must get exactly that one.
    struct Case {
        const char* name;
        std::wstring slot, page_size, media;
        std::wstring expected;
        std::optional<std::wstring> note;
    };
    const std::wstring tabloid_on_bond = L"Normal Bond at Tabloid";
    // The outcome depends on how many slots remain. Tabloid on bond rules out Tray2 but leaves
    // Tray1 and ManualFeed, so there is no single replacement and the slot is cleared. Transverse
    // A4 on a transparency rules out Tray1 by size and Tray2 by media, leaving ManualFeed: it
    // replaces Tray1 with text 889, fills an empty slot with 891, and adds no note if it was
    // already chosen.
    const Case cases[] = {
        {"an allowed slot stays", L"Tray1", L"Letter", L"NormalBond", L"Tray1", std::nullopt},
        {"no slot with several allowed stays empty", L"", L"Letter", L"NormalBond", L"",
         std::nullopt},
        {"a forbidden slot with two others is cleared", L"Tray2", L"Tabloid", L"NormalBond", L"",
         format_text3(890, L"Tray 2", L"Normal Bond", L"Tabloid")},
        {"a forbidden slot with one other is replaced", L"Tray1", L"A4.Transverse", L"Transparency",
         L"ManualFeed",
         format_text4(889, L"Tray 1", L"Transparency", L"A4 Transverse", L"Manual Feed")},
        {"no slot with one allowed takes it", L"", L"A4.Transverse", L"Transparency", L"ManualFeed",
         format_text3(891, L"Manual Feed", L"Transparency", L"A4 Transverse")},
        {"the only allowed slot is the current one", L"ManualFeed", L"A4.Transverse",
         L"Transparency", L"ManualFeed", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pipeline pipeline = holding();
        Job& job = *pipeline->job();
        job.settings.set_input_slot(c.slot);
        job.settings.set_page_size(c.page_size);
        job.settings.set_media(c.media);
        pipeline->choose(&proof_press());
        EXPECT_EQ(job.settings.input_slot, c.expected);
        // The flag must agree with the text: set exactly when the slot ends up empty, even if it
        // was empty from the start.
        EXPECT_EQ(job.settings.no_input_slot, c.expected.empty());
        if (c.note)
            EXPECT_EQ(job.notes, std::vector<std::wstring>{*c.note});
        else
            EXPECT_TRUE(job.notes.empty());
        pipeline->check_in_job();
        list.clear();
    }
    // Without a printer type nothing is checked.
    Pipeline pipeline = holding();
    // Tabloid with Tray2 on the bond from holding() is the combination cleared in the loop above,
    // so a slot that survives shows that the check was skipped.
    pipeline->job()->settings.set_page_size(L"Tabloid");
    pipeline->job()->settings.set_input_slot(L"Tray2");
    pipeline->choose(nullptr);
    EXPECT_EQ(pipeline->job()->settings.input_slot, L"Tray2");
    pipeline->check_in_job();
}

} // namespace
