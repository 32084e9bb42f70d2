// The job record: its stored form against the layout table, the rules for
// older versions and stored states, a record whose input type is gone, damaged
// records, and the record's own setters.
#include "JobFixture.h"
#include "JobRecordBytes.h"
#include "RecordBytes.h"

#include "foundation/ArchiveValues.h"
#include "foundation/MemArchive.h"
#include "foundation/TextCatalogue.h"
#include "foundation/osl_exception.h"
#include "support/ByteDiff.h"
#include "support/ExpectError.h"

#include <gtest/gtest.h>

namespace job_test {
namespace {

using namespace job_state;

class JobRecordTest : public JobFixture {
protected:
    // The settings are in the same form whatever the version, so records of two versions differ
    // just in what job_record() makes depend on it. The data block takes its kind from the job,
    // which keeps it in step with the rip_kind field.
    std::string record(const Job& job, int32_t version = 10) {
        return byte_order_word() +
               job_record(job, version, portable_settings(job), std_data_block(job.rip_kind));
    }
};

// Writer and reader are both held against the same separately built bytes. A plain round trip
// would miss a mistake that the two share, such as a pair of swapped fields.
TEST_F(JobRecordTest, GoldenRecordIsWrittenAndReadBackFieldByField) {
    const Job job = distinct_job(postscript.create_rip_data());
    const std::string expected = record(job);
    // An empty text means that no difference was found; otherwise the failure message shows the
    // difference itself.
    EXPECT_EQ(test_support::first_difference(expected, written_job(job, SettingsForm::portable)),
              "");

    const Job read = read_job(expected);
    expect_same_stored_fields(job, read);
    // What the record does not hold.
    EXPECT_TRUE(read.document_path_fixed);
    EXPECT_EQ(read.pages_ripped, 0);
    EXPECT_FALSE(read.remove_on_checkin);
    EXPECT_EQ(read.printer_id, 0);
    ASSERT_TRUE(read.rip_data);
    EXPECT_NE(read.rip_data.get(), job.rip_data.get()) << "a new data object of the type";
    EXPECT_EQ(read.rip_data->GetKind(), 4);
    EXPECT_EQ(read.get_rip_type(), &postscript);
    EXPECT_TRUE(log.lines().empty());
}

// There are no expected bytes for the local form, so this proves that the reader understands the
// writer, not how the bytes are laid out.
TEST_F(JobRecordTest, LocalFormRoundTripsEveryField) {
    const Job job = distinct_job(postscript.create_rip_data());
    expect_same_stored_fields(job, read_job(written_job(job, SettingsForm::local)));
}

TEST_F(JobRecordTest, OlderVersionsTakeTheDefaultsOfWhatTheyLack) {
    Job job = distinct_job(postscript.create_rip_data());
    // The values must differ from what a reader falls back on, or a missing field would look like
    // a stored one: a record without rip_kind reads as 4, one without source_kind as
    // source_recreated.
    job.rip_kind = 2;
    job.source_kind = Job::source_spooled;
    job.data_size = -5; // held as a signed 32-bit value before version 9
    struct Expected {
        int32_t rip_kind;
        bool spool_present, reprintable;
        int32_t output_index, source_kind;
        bool alignment_set;
        int32_t alignment_1;
        bool resolution_known;
    };
    // From version 8 on these fields are all stored. The later versions change the width of
    // data_size and add the source identity, which are checked on their own in the loop.
    const Expected all{2, false, false, 2, Job::source_spooled, true, -3, false};
    // Going down the rows, a field changes from its default to the job's value at the version that
    // introduced it. Version 5, for example, holds output_index, so 2 comes back, but not yet
    // source_kind, which therefore reads as source_recreated.
    const struct {
        int32_t version;
        Expected expected;
    } cases[] = {
        {1, {4, true, true, -1, Job::source_recreated, false, 0, true}},
        {2, {4, true, true, -1, Job::source_recreated, false, 0, true}},
        {3, {2, true, true, -1, Job::source_recreated, false, 0, true}},
        {4, {2, false, false, -1, Job::source_recreated, false, 0, true}},
        {5, {2, false, false, 2, Job::source_recreated, false, 0, true}},
        {6, {2, false, false, 2, Job::source_spooled, false, 0, true}},
        {7, {2, false, false, 2, Job::source_spooled, true, -3, true}},
        {8, all},
        {9, all},
        {10, all},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("version " + std::to_string(c.version));
        const Job read = read_job(record(job, c.version));
        EXPECT_EQ(read.rip_kind, c.expected.rip_kind);
        EXPECT_EQ(read.spool_present, c.expected.spool_present);
        EXPECT_EQ(read.reprintable, c.expected.reprintable);
        EXPECT_EQ(read.output_index, c.expected.output_index);
        EXPECT_EQ(read.source_kind, c.expected.source_kind);
        EXPECT_EQ(read.alignment_set, c.expected.alignment_set);
        EXPECT_EQ(read.alignment_1, c.expected.alignment_1);
        EXPECT_EQ(read.resolution_known, c.expected.resolution_known);
        // Fits both widths, but the 32-bit form must be widened with its sign: read as unsigned,
        // -5 would become 4294967291.
        EXPECT_EQ(read.data_size, -5);
        EXPECT_EQ(read.notes, job.notes);
        EXPECT_EQ(read.source_identity == job.source_identity, c.version >= 10)
            << "before version 10 a job knows no source file";
        if (c.version < 10) {
            EXPECT_EQ(read.source_identity, HvFileIdentity{});
        }
    }
}

TEST_F(JobRecordTest, StoredSourceKindsOtherThanZeroToThreeReadAsTwo) {
    // A Print File job (0) stays one, so that its pages go once it has printed.
    for (const auto& [stored, expected] :
         {std::pair{0, 0}, {1, 1}, {2, 2}, {3, 3}, {7, 2}, {-1, 2}}) {
        SCOPED_TRACE(stored);
        Job job = new_job();
        // Assigned straight to the field so that 7 and -1 get into the record as they are; it is
        // the reading that turns them into 2.
        job.source_kind = stored;
        EXPECT_EQ(read_job(record(job)).source_kind, expected);
    }
}

// A job caught spooling comes back as an error and one caught ripping waits to be ripped again.
// One caught at the printer can go on to printing if its page file is still there, and otherwise
// has to be ripped first. The remaining states stay as stored, even printable_again with its file
// gone.
TEST_F(JobRecordTest,
       StatesCaughtInProcessingComeBackWhereTheEngineTakesThemUpAndNothingIsDeleted) {
    const std::wstring page = make_file("page-1.hvf", "mm");
    const struct {
        JobState stored;
        bool files_present;
        JobState expected;
    } cases[] = {
        {spooling, true, error},
        {spooling_ripping_wants_printer, true, error},
        {spooling_ripping_printer_started, true, error},
        {ripping, true, waiting_to_rip},
        {ripping_wants_printer, true, waiting_to_rip},
        {ripping_printer_started, true, waiting_to_rip},
        {ripped_wants_printer, true, waiting_to_print},
        {printer_started, true, waiting_to_print},
        {printer_started, false, waiting_to_rip},
        {printer_printing, true, waiting_to_print},
        {printer_printing, false, waiting_to_rip},
        {computing_link, true, computing_link},
        {held, true, held},
        {waiting_to_print, true, waiting_to_print},
        {printable_again, false, printable_again},
        {job_state::new_job, true, job_state::new_job},
        {deleted, true, deleted},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("stored state " + std::to_string(c.stored) +
                     (c.files_present ? ", files" : ", no files"));
        // This new_job is the fixture's member function. It hides the state of the same name,
        // which is why the table above has to write job_state::new_job.
        Job job = new_job(c.stored);
        // The path ending in .gone is never created, so the job lists a page file that the disk
        // does not have.
        job.add_file(c.files_present ? page : page + L".gone", {});
        EXPECT_EQ(read_job(record(job)).get_state(), c.expected);
        if (c.files_present) {
            EXPECT_TRUE(exists(page)) << "reading a record deletes nothing";
        }
    }
}

// A job of an input type that is no longer installed cannot be read, but the
// archive stands at the next record afterwards.
TEST_F(JobRecordTest, JobOfAMissingInputTypeLeavesTheNextRecordReadable) {
    Job gone = distinct_job(postscript.create_rip_data());
    // Only the type's name is changed. The record itself is well formed, so the failure comes from
    // looking up the type and not from damaged bytes.
    gone.rip_type_name = L"Retired Type";
    const Job next = distinct_job(postscript.create_rip_data());
    // An archive has one byte-order word at its start. record() brings it for the first job, so
    // the second is appended with job_record(), which writes none.
    const std::string bytes =
        record(gone) + job_record(next, 10, portable_settings(next), std_data_block(4));

    MemArchive::Block block(new uint8_t[bytes.size()]);
    std::copy(bytes.begin(), bytes.end(), block.get());
    MemArchive archive(std::move(block), uint32_t(bytes.size()));
    // The variable needs a name: Job(archive); as a statement would declare a new variable called
    // archive instead of reading from the existing one.
    EXPECT_EQ(test_support::expect_error<osl_runtime_error>([&] { Job failed(archive); }),
              format_text1(0x40011, L"Retired Type"));
    EXPECT_EQ(log.lines(),
              std::vector<std::wstring>{format_text1(258, gone.document_path) + L"\t1"});
    // Reads on from the same archive object. Had the failed job left a single byte unread, the
    // fields compared here would be shifted.
    expect_same_stored_fields(next, Job(archive));
}

TEST_F(JobRecordTest, DamagedRecordsRaiseAndAreLogged) {
    Job job = distinct_job(postscript.create_rip_data());
    // Without a document path the log names the job by its id, using text 259; with a path, as in
    // the case above, it uses text 258.
    job.document_path.clear();
    const std::string whole = record(job);
    // The second cut also takes away the block's four-byte length, while the third leaves a length
    // that promises three bytes more than there are. The last case gives its size of 4 explicitly,
    // because the literal contains zero bytes.
    const struct {
        const char* name;
        std::string bytes;
        // The id follows the byte-order word and the version, so it is known once 12 bytes can be
        // read. A cut at 40 bytes still logs 4711, but the record that ends after its version logs
        // 0.
        int32_t logged_id;
    } cases[] = {
        {"cut inside the settings", whole.substr(0, 40), 4711},
        {"cut before the data block", whole.substr(0, whole.size() - std_data_block(4).size() - 4),
         4711},
        {"cut inside the data block", whole.substr(0, whole.size() - 3), 4711},
        {"an empty data block", byte_order_word() + job_record(job, 9, portable_settings(job), ""),
         4711},
        {"version only", byte_order_word() + std::string("\x09\x00\x00\x00", 4), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's log grows from case to case, so the one new line is counted from here.
        const size_t logged = log.lines().size();
        EXPECT_THROW(read_job(c.bytes), osl_exception);
        const auto lines = log.lines();
        ASSERT_EQ(lines.size(), logged + 1);
        EXPECT_EQ(lines.back(), format_text1(259, std::to_wstring(c.logged_id)) + L"\t1");
    }
}

TEST_F(JobRecordTest, NegativeCountsAreDamageNotAllocations) {
    Job job = new_job();
    job.owned_files = {L"a"};
    std::string bytes = record(job);
    // The owned-file count follows the empty file list: find the one entry.
    job_test::RecordBytes entry;
    // Builds the count and the name just as the record stores them, so that searching for the
    // bytes finds the place without computing an offset.
    entry.put(int32_t(1));
    entry.put(std::wstring(L"a"));
    const size_t at = bytes.find(entry.out);
    ASSERT_NE(at, std::string::npos);
    // Overwrites the four bytes of the count and leaves the name alone. All bits set read as -1 in
    // either byte order.
    bytes.replace(at, 4, std::string("\xFF\xFF\xFF\xFF", 4));
    EXPECT_EQ(test_support::expect_error<osl_runtime_error>([&] { read_job(bytes); }),
              format_text1(0x40010, L"owned file count"));
    log.expect_error_line(format_text1(258, job.document_path));
}

// The counter is shared by all jobs: one job draws two ids, takes 17 by hand, and another job then
// gets the third. Calling set_id(0) on a job that already has an id replaces it with a new one.
TEST_F(JobRecordTest, IdsComeFromTheCounterOnlyForZero) {
    Job job = new_job();
    ASSERT_TRUE(job.set_id(0));
    const int32_t first = job.id;
    ASSERT_TRUE(job.set_id(0));
    EXPECT_EQ(job.id, first + 1);
    EXPECT_TRUE(job.set_id(17));
    EXPECT_EQ(job.id, 17);
    Job next = new_job();
    next.set_id(0);
    EXPECT_EQ(next.id, first + 2) << "17 consumed no id";
}

TEST_F(JobRecordTest, SourcePathIsReplacedUnlessFixed) {
    const struct {
        const char* name;
        std::wstring initial;
        std::wstring path;
        bool fixed;
        std::wstring document;
        bool document_fixed;
    } cases[] = {
        {"empty path changes nothing", L"/a.ps", L"", true, L"/a.ps", true},
        {"a fixed document path stays", L"/a.ps", L"/b.ps", false, L"/a.ps", true},
        {"a new job without a path takes it", L"", L"/b.ps", false, L"/b.ps", false},
        {"and can be fixed then", L"", L"/b.ps", true, L"/b.ps", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A job built with a path starts with that path fixed, and one built without a path starts
        // open. That is why the second row stays fixed although it passes false.
        Job job(JobSettings(), 0, 0, c.initial);
        job.set_source_path(c.path, c.fixed);
        EXPECT_EQ(job.document_path, c.document);
        EXPECT_EQ(job.document_path_fixed, c.document_fixed);
    }
}

TEST_F(JobRecordTest, FileDataIsCopiedWithinItsBounds) {
    Job job = new_job();
    job.add_file(L"/p1", {1, 2, 3, 4, 5});
    job.add_file(L"/p2", {});
    uint8_t buffer[8] = {};
    // Asks for fewer bytes than the file has. The fourth byte of the buffer must still be 0, which
    // shows that nothing is written past the count.
    EXPECT_EQ(job.read_file_data(0, buffer, 3), 3);
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 4), (std::vector<uint8_t>{1, 2, 3, 0}));
    // The buffer has room for 8 bytes but the file holds 5, and the return value tells how many
    // were copied.
    EXPECT_EQ(job.read_file_data(0, buffer, 8), 5);
    EXPECT_EQ(job.read_file_data(1, buffer, 8), 0);
    // Just below the range, just past the last of the two files, and far outside: a bad index
    // gives 0 and does not throw.
    for (int32_t bad : {-1, 2, 1000})
        EXPECT_EQ(job.read_file_data(bad, buffer, 8), 0) << bad;
    EXPECT_EQ(job.get_file_size(0), 5);
    EXPECT_EQ(job.get_file_size(-1), 0);
    EXPECT_EQ(job.get_file_size(2), 0);
    // The old entry has to go, since get_file_names replaces the list and does not add to it.
    std::vector<std::wstring> names{L"stale"};
    job.get_file_names(names);
    EXPECT_EQ(names, (std::vector<std::wstring>{L"/p1", L"/p2"}));
}

TEST_F(JobRecordTest, CopiesShareTheDataObjectAndOwnTheirFiles) {
    const InterfacePtr<IHvRIPData> held = postscript.create_rip_data();
    auto* data = static_cast<HvObject<TestRIPData>*>(held.get());
    // Counts are compared with this starting value, because held already has a reference of its
    // own.
    const int32_t before = data->reference_count();
    {
        // Both jobs live in this block only. The count goes up by one for the job and by one for
        // its copy, and is back at the start once they are destroyed.
        Job job = new_job();
        job.set_rip_data(held);
        EXPECT_EQ(data->reference_count(), before + 1);
        job.add_file(L"/p1", {9});
        Job copy = job;
        EXPECT_EQ(data->reference_count(), before + 2);
        // Changes the copy's file data; the 9 in the original shows that the bytes were copied and
        // not shared.
        copy.files[0].data[0] = 1;
        EXPECT_EQ(job.files[0].data[0], 9);
        job.set_rip_data(held);
        EXPECT_EQ(data->reference_count(), before + 2) << "the same object changes no count";
    }
    EXPECT_EQ(data->reference_count(), before);
}

TEST_F(JobRecordTest, DataObjectRestrictsNewSettings) {
    Job job = new_job();
    JobSettings s;
    s.anti_aliasing = 3;
    s.rotation = 1;
    // What the job holds afterwards can differ from what was passed: of these two values,
    // anti_aliasing comes out as 1 instead of 3 and rotation is kept.
    job.set_settings(s);
    // The test type allows rotation but not anti-aliasing.
    EXPECT_EQ(job.settings.anti_aliasing, 1);
    EXPECT_EQ(job.settings.rotation, 1);
}

} // namespace
} // namespace job_test
