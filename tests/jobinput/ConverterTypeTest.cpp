// Converter input types as the test converter plug-in offers them through the
// loader: which type a name gets, what a converter's values make of a new
// job, how the job's converter is stored, the converter-busy gate, and a
// conversion through the converter stage.

#include "SubmissionFixture.h"

#include "core/ConverterFlags.h"
#include "core/CoreParts.h"
#include "core/RIPTypeRegistry.h"
#include "core/StreamQueue.h"
#include "foundation/MemArchive.h"
#include "jobinput/FileToPSRIPData.h"
#include "jobs/HvJobInfo.h"

#include <gtest/gtest.h>

namespace {

using submission_test::SubmissionFixture;
using test_support::StreamQueue;

// Ties the jobs to the fake input list: the slot kept there under this id is the one a converter's
// "Spooler" slot resolves to.
constexpr int32_t input_id = 7;

class ConverterTypeTest : public SubmissionFixture {
protected:
    // The printer's lists decide which of a converter's names are accepted. The input's slot,
    // Tray2, differs from the settings' Tray1, so a job's slot tells which of the two it came
    // from.
    ConverterTypeTest() {
        press.type.page_size_texts = {{L"A4", L"A4 paper"}, {L"Letter", L"Letter paper"}};
        press.type.media_texts = {{L"Gloss", L"Glossy paper"}};
        press.type.slot_texts = {{L"Tray1", L"Tray 1"}, {L"Tray2", L"Tray 2"}};
        inputs.slots[input_id] = L"Tray2";
        settings.printer_type_name = L"Test Press";
        settings.input_slot = L"Tray1";
        settings.page_size = L"Letter";
        settings.media_type = L"Plain";
    }

    // Writes the contents to a file and makes a job from it. The first characters pick the type:
    // the tests' "%TXT" files become Plain Text and their "%!" files PostScript.
    std::unique_ptr<Job> job_for(const std::string& contents,
                                 int32_t source_kind = Job::source_spooled) {
        const std::wstring path = make_file("doc.txt", contents);
        std::wstring error;
        auto job =
            Job::create_for_file(settings, input_id, source_kind, L"doc.txt", path, 31, &error);
        // An ASSERT cannot be used in a function that returns a value, so a failure is only
        // recorded here, with the error text, and the callers check the pointer before they use
        // it.
        EXPECT_NE(job, nullptr) << platform::to_utf8(error);
        return job;
    }

    JobSettings settings;
};

TEST_F(ConverterTypeTest, FirstTypeOfANameIsThatType) {
    RIPType* text = find_rip_type(L"Plain Text");
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->allows_rotation()); // the second of the name rotates nothing
    EXPECT_TRUE(text->allows_page_range());
    EXPECT_FALSE(text->allows_scaling());
    EXPECT_TRUE(text->allows_anti_aliasing());
    EXPECT_TRUE(text->uses_ps_pipeline());
    // Both lists start with leftovers to show that the getters replace what a list holds instead
    // of adding to it.
    std::vector<std::wstring> extensions{L"left over"};
    text->get_extensions(extensions);
    EXPECT_EQ(extensions, std::vector<std::wstring>{L"txt"});
    std::vector<int32_t> types{1, 2};
    text->get_file_types(types);
    EXPECT_EQ(types, std::vector<int32_t>{0x54455854});
    EXPECT_NE(find_rip_type(L"PostScript"), nullptr);
}

// Names the printer knows replace the settings' values, and unknown ones (Tabloid, Matte, Tray9)
// leave them alone. Three names are special: size Custom is taken though the printer does not list
// it, slot Spooler becomes the input's Tray2, and slot AutoSelectTray becomes empty. Of the kinds,
// 1 is kept while 2 ends up as 4, the same as when none is given.
TEST_F(ConverterTypeTest, ConverterValuesShapeTheNewJob) {
    struct Case {
        const char* header;
        int32_t rip_kind;
        const wchar_t* slot;
        const wchar_t* page_size;
        const wchar_t* media;
    } cases[] = {
        {"%TXT", 4, L"Tray1", L"Letter", L"Plain"},
        {"%TXT kind=1", 1, L"Tray1", L"Letter", L"Plain"},
        {"%TXT kind=2", 4, L"Tray1", L"Letter", L"Plain"},
        {"%TXT size=Custom", 4, L"Tray1", L"Custom", L"Plain"},
        {"%TXT size=A4 media=Gloss", 4, L"Tray1", L"A4", L"Gloss"},
        {"%TXT size=Tabloid media=Matte", 4, L"Tray1", L"Letter", L"Plain"},
        {"%TXT slot=Tray2", 4, L"Tray2", L"Letter", L"Plain"},
        {"%TXT slot=Tray9", 4, L"Tray1", L"Letter", L"Plain"},
        {"%TXT slot=Spooler", 4, L"Tray2", L"Letter", L"Plain"},
        {"%TXT slot=AutoSelectTray", 4, L"", L"Letter", L"Plain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        // The page count goes on the header line, after the case's own values, so the newline has
        // to follow it.
        auto job = job_for(std::string(c.header) + " pages=3\nhello\n");
        ASSERT_NE(job, nullptr);
        EXPECT_EQ(job->rip_type_name, L"Plain Text");
        EXPECT_EQ(job->rip_kind, c.rip_kind);
        EXPECT_EQ(job->page_count, 3);
        EXPECT_TRUE(job->page_size_known);
        EXPECT_TRUE(job->resolution_known);
        // The converter's figure, not the length of the few bytes in the file; a job without a
        // converter gets the file's size instead.
        EXPECT_EQ(job->data_size, 4096);
        EXPECT_EQ(job->width_inches, 8.5);
        EXPECT_EQ(job->height_pixels, 1100);
        EXPECT_EQ(job->settings.input_slot, c.slot);
        EXPECT_EQ(job->settings.page_size, c.page_size);
        EXPECT_EQ(job->settings.media_type, c.media);
    }
    // A name the printer does not know is passed over silently, without a line in the log.
    EXPECT_TRUE(new_log_lines().empty());
}

// The same three requests would be accepted for a spooled file, so the source kind alone keeps the
// settings' values here.
TEST_F(ConverterTypeTest, RecreatedJobKeepsItsChoices) {
    auto job = job_for("%TXT size=A4 slot=Tray2 media=Gloss\n", Job::source_recreated);
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(job->settings.page_size, L"Letter");
    EXPECT_EQ(job->settings.input_slot, L"Tray1");
    EXPECT_EQ(job->settings.media_type, L"Plain");
}

TEST_F(ConverterTypeTest, SpoolerSlotWithoutInputListIsEmptyAndReported) {
    // Has to happen before the job is made, since the slot is looked up while the job is created.
    // The result is an empty slot, not the settings' Tray1.
    core_state().input_list_link.set(nullptr);
    auto job = job_for("%TXT slot=Spooler\n");
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(job->settings.input_slot, L"");
    EXPECT_EQ(new_log_lines(),
              std::vector<std::wstring>{L"Initializer Error: \"Input List\" pointer is NULL.\t1"});
}

// With no converter to ask, the page count stays 0, page size and resolution stay unknown, and the
// data size is the file's 15 bytes.
TEST_F(ConverterTypeTest, PlainPostScriptHasNoConverter) {
    auto job = job_for("%!PS-Adobe-3.0\n");
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(job->rip_type_name, L"PostScript");
    EXPECT_FALSE(job->rip_data->GetConverter());
    EXPECT_EQ(job->rip_kind, 4);
    EXPECT_FALSE(job->page_size_known);
    EXPECT_FALSE(job->resolution_known);
    EXPECT_EQ(job->page_count, 0);
    EXPECT_EQ(job->data_size, int64_t(std::string("%!PS-Adobe-3.0\n").size()))
        << "the spool file's size";
}

// The converter is stored with the job and made again from what it stored;
// a job stored without one is read as plain PostScript.
TEST_F(ConverterTypeTest, StoredConverterComesBack) {
    // Kind 1 is chosen because data without a converter reports 4, so a 1 after reading can only
    // have come from what was stored.
    auto job = job_for("%TXT kind=1 pages=5\n");
    ASSERT_NE(job, nullptr);
    for (const bool with_converter : {true, false}) {
        SCOPED_TRACE(with_converter ? "converter" : "none");
        // The second round stores fresh data of the same type, which has no converter yet.
        InterfacePtr<IHvRIPData> stored =
            with_converter ? job->rip_data : find_rip_type(L"Plain Text")->create_rip_data();
        MemArchive out;
        stored->WriteSettings(out);
        MemArchive::Block block;
        uint32_t size = 0;
        out.detach(block, size);
        // The block moves from the writing archive into the reading one, so the size has to be
        // carried along separately.
        MemArchive in(std::move(block), size);
        InterfacePtr<IHvRIPData> read = find_rip_type(L"Plain Text")->create_rip_data();
        read->ReadSettings(in);
        EXPECT_EQ(static_cast<bool>(read->GetConverter()), with_converter);
        EXPECT_EQ(read->GetKind(), with_converter ? 1 : 4);
    }
}

// Making a pipeline closes the gate for both types, not just the one converting, and source_done
// opens it again.
TEST_F(ConverterTypeTest, OneConversionAtATime) {
    auto job = job_for("%TXT\nhello\n");
    ASSERT_NE(job, nullptr);
    RIPType* text = find_rip_type(L"Plain Text");
    RIPType* postscript = find_rip_type(L"PostScript");
    ASSERT_TRUE(text->can_rip_now());
    InterfacePtr<IPoG> stage = text->create_pipeline(HvJobInfo::create(*job), job->rip_data);
    ASSERT_TRUE(stage);
    EXPECT_FALSE(text->can_rip_now());
    EXPECT_FALSE(postscript->can_rip_now());
    text->source_done(stage);
    EXPECT_TRUE(postscript->can_rip_now());
    // The flag closes the gate too, with no conversion running. It is global, so it is put back
    // for the tests that follow.
    ps_processor_present_flag = true;
    EXPECT_FALSE(text->can_rip_now());
    ps_processor_present_flag = false;
}

TEST_F(ConverterTypeTest, JobWithoutConverterGetsTheSpoolFileReader) {
    std::wstring asked_path;
    // Records the path it is asked for and returns no stage, which is enough to show that this
    // part was chosen and what it was given.
    core_parts().make_spool_file_reader = [&](InterfacePtr<IHvJobInfo>, InterfacePtr<IHvRIPData>,
                                              const std::wstring& path) {
        asked_path = path;
        return InterfacePtr<IPoG>();
    };
    auto job = job_for("%!PS\n");
    ASSERT_NE(job, nullptr);
    job->set_spool_path(L"/spool/31.ps");
    RIPType* postscript = find_rip_type(L"PostScript");
    postscript->create_pipeline(HvJobInfo::create(*job), job->rip_data);
    // The replaced part refers to a local of this test, so the usual parts go back before that
    // local is gone.
    core_parts() = stand_in_core_parts();
    EXPECT_EQ(asked_path, L"/spool/31.ps");
    // The gate closed although the part returned no stage, so source_done is still owed, here with
    // an empty one.
    EXPECT_FALSE(postscript->can_rip_now());
    postscript->source_done({});
}

// The converter stage runs the plug-in: its PostScript, written in the C
// locale, reaches the next stage framed by the job; a cancel and an abort in
// the text end it as the plug-in asks.
TEST_F(ConverterTypeTest, ConversionReachesTheNextStage) {
    // next_gets holds one letter for each message the next stage receives. For "hello" and "world"
    // the four Ds carry the two opening lines together, the two shows and the showpage. Both
    // CANCEL and ABORT put a C before the closing E and leave out the showpage, but only ABORT
    // also reports an error, whose text is the rest of its line.
    struct Case {
        const char* text;
        std::string next_gets;
        std::string bytes;
        const wchar_t* error;
    } cases[] = {
        {"hello\nworld\n", "BDDDDE",
         "%!PS-Adobe-3.0\n% 1.5\n(hello) show\n(world) show\nshowpage\n", nullptr},
        {"hello\nCANCEL\nworld\n", "BDDCE", "%!PS-Adobe-3.0\n% 1.5\n(hello) show\n", nullptr},
        {"ABORT bad line 2\n", "BDCE", "%!PS-Adobe-3.0\n% 1.5\n", L"bad line 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto job = job_for(std::string("%TXT\n") + c.text);
        ASSERT_NE(job, nullptr);
        RIPType* text = find_rip_type(L"Plain Text");
        InterfacePtr<IPoG> stage = text->create_pipeline(HvJobInfo::create(*job), job->rip_data);
        ASSERT_TRUE(stage);
        // The converted PostScript arrives in aux, while error reports and the end mark arrive in
        // destination.
        StreamQueue source, destination, aux;
        stage->start(destination.dest(), source.source(), aux.dest());
        std::vector<std::unique_ptr<Message>> reports;
        // Waits for the '.' message, which ends the run and is not kept among the reports.
        // Draining aux before it came could miss output still on its way.
        for (auto m = destination.next(); test_support::letter(m.get()) != '.';
             m = destination.next())
            reports.push_back(std::move(m));
        // Opens the gate again before the next case makes its own pipeline.
        text->source_done(stage);
        const auto got = aux.drain();
        EXPECT_EQ(test_support::letters(got), c.next_gets);
        EXPECT_EQ(test_support::bytes_of(got), c.bytes);
        // Stops the test on a wrong count, because the next check reads the first report.
        ASSERT_EQ(reports.size(), c.error != nullptr ? 1u : 0u);
        if (c.error != nullptr) {
            EXPECT_EQ(dynamic_cast<const ExceptionMessage&>(*reports[0]).get_text(), c.error);
        }
    }
}

} // namespace
