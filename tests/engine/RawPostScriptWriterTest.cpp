// The spool writer on its own: the spool file's name from the stream and the
// title, the facts of the document's comments, the write buffer, the data
// announcement, and the file removed on a stop, a cancel or a full disk.
#include "engine/RawPostScriptWriter.h"

#include "foundation/HvObject.h"
#include "foundation/JobMessages.h"
#include "foundation/JobReportMessages.h"
#include "foundation/MessageQueue.h"
#include "foundation/RawDataMessage.h"
#include "foundation/StageMessages.h"
#include "platform/Unicode.h"
#include "support/CollectingSink.h"
#include "support/FileContents.h"
#include "support/FileSizeLimit.h"
#include "support/TempFolder.h"
#include "support/WidePath.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using test_support::CollectingSink;

// Runs a RawPostScriptWriter against a temporary folder and judges it by its messages and by the
// files it leaves. A test puts a job's begin, data and end into source_; the writer answers on two
// sinks, reports_ for the pipeline and downstream_ for the next stage. finish() waits for the
// DoneMessage, moves both sinks' messages into a Spooled and closes the source, so a test that
// runs several jobs gives the fixture new sinks and a new queue between them. The last test needs
// no writer: it feeds RawPostScriptWriterBuffer directly and records each write.
constexpr int32_t job_id = 7;

// Copies the bytes into a block of their own and hands that block over to the message, so the
// string passed in may be a temporary, as the substr pieces in spool() are.
RawDataMessage* raw_data(const std::string& bytes) {
    RawDataMessage::Block block(new uint8_t[bytes.size()]);
    std::memcpy(block.get(), bytes.data(), bytes.size());
    return new RawDataMessage(std::move(block), int32_t(bytes.size()));
}

std::string file_bytes(const fs::path& path) {
    // Binary mode keeps CR LF pairs as they are, since the tests compare the spool file with the
    // job byte for byte.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// What a writer told its pipeline (reports) and its downstream stage.
struct Spooled {
    // The Spooled owns the messages; the pointers that reported() returns point into these vectors
    // and are good only while it lives.
    std::vector<std::unique_ptr<Message>> reports;
    std::vector<std::unique_ptr<Message>> downstream;
    std::wstring error;

    // Picks the messages of type M by dynamic_cast and keeps their order of arrival, so back() is
    // the latest report and size() shows whether something was reported twice.
    template <class M>
    std::vector<const M*> reported() const {
        std::vector<const M*> found;
        for (const auto& message : reports)
            if (const auto* typed = dynamic_cast<const M*>(message.get()))
                found.push_back(typed);
        return found;
    }
    // Gives the byte counts in the order they were sent, which lets a test tell the first
    // announcement from the later ones.
    std::vector<int32_t> available_downstream() const {
        std::vector<int32_t> counts;
        for (const auto& message : downstream)
            if (const auto* available = dynamic_cast<const JobDataAvailableMessage*>(message.get()))
                counts.push_back(available->get_byte_count());
        return counts;
    }
    // The path of the last JobNameMessage, as a file name.
    std::string spool_name() const {
        // A title can rename the file after the stream has named it, so the last name is the one
        // that counts. With no name reported the result is an empty string.
        const auto names = reported<JobNameMessage>();
        return names.empty()
                   ? std::string()
                   : fs::path(platform::to_utf8(names.back()->get_text())).filename().string();
    }
};

class SpoolWriterTest : public ::testing::Test {
protected:
    // Starts a writer of the test's folder; its source takes what the test puts.
    void start(int32_t threshold = RawPostScriptWriter::spool_threshold) {
        writer_ = InterfacePtr<RawPostScriptWriter>(new HvObject<RawPostScriptWriter>(), false);
        // The job id, threshold, folder and extension have to be set before start(), which
        // connects the writer to its sinks and its source.
        writer_->init(job_id, threshold, test_support::wide(folder_.path()), L".ps");
        ASSERT_TRUE(writer_->start(dest(reports_), source_.get(), dest(downstream_)).started);
    }
    // The writer's messages up to its DoneMessage.
    Spooled finish() {
        Spooled spooled;
        // The wait comes before both take_all() calls: messages taken earlier could miss the job's
        // tail. A second call on the same sinks would find no earlier messages to judge.
        EXPECT_NE(reports_->wait_for<DoneMessage>(), nullptr);
        spooled.reports = reports_->take_all();
        spooled.downstream = downstream_->take_all();
        // The error stays empty for a job without an ExceptionMessage, which is how the tests
        // check for success; with several, the last text remains.
        for (const auto& message : spooled.reports)
            if (auto* failure = dynamic_cast<ExceptionMessage*>(message.get()))
                spooled.error = failure->get_text();
        source_->close();
        return spooled;
    }
    // One job: its begin with the stream's name, the bytes in blocks, its end.
    Spooled spool(const std::string& bytes, const std::wstring& name = L"job", size_t block = 4096,
                  int32_t threshold = RawPostScriptWriter::spool_threshold) {
        start(threshold);
        source_->put(new JobBeginMessage(0, job_id, name));
        // The last block is whatever remains, and empty bytes put no data message at all, only the
        // begin and the end. A small block size cuts comments in the middle, which tests the scan
        // across messages.
        for (size_t at = 0; at < bytes.size(); at += block)
            source_->put(raw_data(bytes.substr(at, block)));
        source_->put(new JobEndMessage());
        return finish();
    }

    // The writer sees the sink only as an IMessageDest, while the fixture keeps the concrete type
    // for wait_for() and take_all().
    static InterfacePtr<IMessageDest> dest(const InterfacePtr<HvObject<CollectingSink>>& sink) {
        return InterfacePtr<IMessageDest>(static_cast<IMessageDest*>(sink.get()));
    }

    test_support::TempFolder folder_;
    InterfacePtr<MessageQueue> source_{new HvObject<MessageQueue>(4000), false};
    InterfacePtr<HvObject<CollectingSink>> downstream_{new HvObject<CollectingSink>(), false};
    InterfacePtr<HvObject<CollectingSink>> reports_{new HvObject<CollectingSink>(), false};
    InterfacePtr<RawPostScriptWriter> writer_;
};

// Each case gives a stream name and comments, and expects one file name. The stream's own
// extension gives way to .ps, as report.eps becomes report.ps, and characters such as ':' and '/'
// in a title become '_'. A title equal to the current name meets the job's own report.ps and so
// gets " 00" added. The doubled backslash in the last case puts a PostScript \n escape into the
// title, whose line break also turns into '_'. The flag is true just where a title gave the final
// name.
TEST_F(SpoolWriterTest, TheFileIsNamedFromTheStreamOrTheTitle) {
    struct Case {
        const char* what;
        const wchar_t* stream_name;
        std::string comments;
        const char* file;
        bool title_flag;
    } cases[] = {
        {"no name: the job id", L"", "", "7.ps", false},
        {"a Windows path: its base name", L"C:\\In\\report.eps", "", "report.ps", false},
        {"a path out of the folder", L"../../etc/passwd", "", "passwd.ps", false},
        {"dot dot", L"..", "", "7.ps", false},
        {"the title, repaired", L"report", "%%Title: (Quarterly: Q1/Q2)\n", "Quarterly_ Q1_Q2.ps",
         true},
        {"the first title only", L"report", "%%Title: (First)\n%%Title: (Second)\n", "First.ps",
         true},
        {"a title of the file's own name", L"report", "%%Title: report\n", "report 00.ps", true},
        {"an empty title keeps the name", L"report", "%%Title: ()\n", "report.ps", false},
        {"a title of dots keeps the name", L"report", "%%Title: (..)\n", "report.ps", false},
        {"a title with a line break", L"report", "%%Title: (two\\nlines)\n", "two_lines.ps", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The folder is emptied for each case, because a report.ps left by the one before would
        // push the next job to a numbered name.
        fs::remove_all(folder_.path());
        fs::create_directories(folder_.path());
        const std::string bytes = "%!PS-Adobe-3.0\n" + c.comments + "showpage\n";
        const Spooled spooled = spool(bytes, c.stream_name);
        EXPECT_EQ(spooled.error, L"");
        EXPECT_EQ(spooled.spool_name(), c.file);
        EXPECT_EQ(spooled.reported<JobNameMessage>().back()->get_flag(), c.title_flag);
        EXPECT_EQ(file_bytes(folder_ / c.file), bytes) << "the bytes as they came";
        // Exactly one entry shows that a rename leaves nothing under the first name.
        EXPECT_EQ(std::distance(fs::directory_iterator(folder_.path()), fs::directory_iterator()),
                  1);
        reports_ = InterfacePtr<HvObject<CollectingSink>>(new HvObject<CollectingSink>(), false);
        downstream_ = InterfacePtr<HvObject<CollectingSink>>(new HvObject<CollectingSink>(), false);
        source_ = InterfacePtr<MessageQueue>(new HvObject<MessageQueue>(4000), false);
    }
}

TEST_F(SpoolWriterTest, TwoJobsOfOneNameGetFilesOfTheirOwn) {
    // The name is taken before the job begins, so the writer must pick report~00.ps and leave the
    // other content alone. A clash on the stream's name adds "~00", unlike the " 00" of a clash on
    // the title.
    test_support::write_file(folder_ / "report.ps", "another job's");
    const Spooled spooled = spool("%!PS\n", L"report");
    EXPECT_EQ(spooled.error, L"");
    EXPECT_EQ(spooled.spool_name(), "report~00.ps");
    EXPECT_EQ(test_support::read_file(folder_ / "report.ps"), "another job's");
    EXPECT_EQ(test_support::read_file(folder_ / "report~00.ps"), "%!PS\n");
}

TEST_F(SpoolWriterTest, CommentsBecomeTheJobsFacts) {
    // The repeated comments check which ones count once: the first %%For wins, and two plates give
    // a single separated message. "(atend)" yields no page count, so the one count reported is the
    // 3 after %%Trailer. Features are reported each time, with an empty option for *Collate and
    // with a tab accepted between keyword and option.
    const std::string bytes = "%!PS-Adobe-3.0\n%%For: (Ann \\(Design\\))\n%%For: (Bob)\n%%Pages: "
                              "(atend)\n%%PlateColor: Cyan\r\n"
                              "%%PlateColor: Magenta\n%%BeginFeature: *PageSize "
                              "A4\n%%EndFeature\n%%BeginFeature: *Collate\n"
                              "%%BeginFeature: *InputSlot\tUpper Tray\n%%Trailer\n%%Pages: 3\n";
    const Spooled spooled = spool(bytes);
    const auto users = spooled.reported<JobUserMessage>();
    ASSERT_EQ(users.size(), 1u);
    EXPECT_EQ(users[0]->get_user(), L"Ann (Design)");
    EXPECT_EQ(spooled.reported<JobIsSeparatedMessage>().size(), 1u);
    const auto features = spooled.reported<JobPSFeatureMessage>();
    // The size is asserted, not just expected, because the loop below indexes three features.
    ASSERT_EQ(features.size(), 3u);
    const std::pair<std::string, std::string> expected[] = {
        {"*PageSize", "A4"}, {"*Collate", ""}, {"*InputSlot", "Upper Tray"}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(features[i]->get_keyword(), expected[i].first);
        EXPECT_EQ(features[i]->get_option(), expected[i].second);
    }
    const auto pages = spooled.reported<PageCountMessage>();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0]->get_count(), 3);
    EXPECT_EQ(file_bytes(folder_ / "job.ps"), bytes);
}

// Binary and data sections are copied, never scanned for comments.
TEST_F(SpoolWriterTest, CountedSectionsAreCopiedUnscanned) {
    // The leading line break puts %%Title at the start of a line, where a scan would take it for a
    // real comment. The section is 20 bytes long, and that is the count written after
    // %%BeginBinary.
    const std::string hidden = "\n%%Title: (hidden)\r\n";
    const std::string bytes =
        "%!PS\n%%BeginBinary: " + std::to_string(hidden.size()) + "\n" + hidden +
        "%%EndBinary\n%%BeginData: 1 ASCII Lines\n%%For: (nobody)\n%%EndData\n";
    // Blocks of 7 bytes split the section headers and their counts over several messages, so the
    // writer has to carry its scan state from one block to the next. The second section is counted
    // in lines, not bytes.
    const Spooled spooled = spool(bytes, L"job", 7);
    EXPECT_EQ(spooled.spool_name(), "job.ps");
    EXPECT_TRUE(spooled.reported<JobUserMessage>().empty());
    EXPECT_EQ(file_bytes(folder_ / "job.ps"), bytes);
}

// The job's first JobDataAvailableMessage comes once more than the threshold
// is written, or at the data's end; after it, each block is announced
// downstream only, and the title no longer renames the file.
TEST_F(SpoolWriterTest, TheDataIsAnnouncedOncePastTheThresholdOrAtTheEnd) {
    {
        SCOPED_TRACE("a small job: at its end");
        const Spooled spooled = spool("%!PS\nshowpage\n", L"small");
        const auto available = spooled.reported<JobDataAvailableMessage>();
        ASSERT_EQ(available.size(), 1u);
        // "%!PS\n" is 5 bytes and "showpage\n" is 9, far below the threshold, so the 14 are
        // announced only when the job ends.
        EXPECT_EQ(available[0]->get_byte_count(), 14);
        EXPECT_EQ(spooled.available_downstream(), std::vector<int32_t>{14});
    }
    reports_ = InterfacePtr<HvObject<CollectingSink>>(new HvObject<CollectingSink>(), false);
    downstream_ = InterfacePtr<HvObject<CollectingSink>>(new HvObject<CollectingSink>(), false);
    source_ = InterfacePtr<MessageQueue>(new HvObject<MessageQueue>(4000), false);
    {
        SCOPED_TRACE("a job past 3 MiB");
        const std::string line(99, 'x');
        std::string bytes;
        // The 40000 bytes past the threshold are more than two full write buffers, so something is
        // still left to write after the announcement, and the title below arrives too late to
        // rename the file.
        while (bytes.size() <= size_t(RawPostScriptWriter::spool_threshold) + 40000)
            bytes += line + "\n";
        bytes += "%%Title: (too late)\n";
        const Spooled spooled = spool(bytes, L"big");
        EXPECT_EQ(spooled.spool_name(), "big.ps");
        const auto available = spooled.reported<JobDataAvailableMessage>();
        ASSERT_EQ(available.size(), 1u);
        const int32_t announced = available[0]->get_byte_count();
        EXPECT_GT(announced, RawPostScriptWriter::spool_threshold);
        // Data reaches the file in writes of at most one buffer here, so the count can pass the
        // threshold by no more than the capacity.
        EXPECT_LE(announced,
                  RawPostScriptWriter::spool_threshold + RawPostScriptWriterBuffer::capacity);
        // Downstream: the announcement, then one per block written after it.
        const auto downstream = spooled.available_downstream();
        ASSERT_GE(downstream.size(), 2u);
        EXPECT_EQ(downstream[0], announced);
        int64_t total = 0;
        // Each downstream count covers only the bytes new since the one before, so the counts add
        // up to the job's size; a running total would make this sum too large.
        for (const int32_t count : downstream)
            total += count;
        EXPECT_EQ(total, int64_t(bytes.size()));
        EXPECT_EQ(spooled.reported<JobDataSizeMessage>().back()->get_count(),
                  int32_t(bytes.size()));
        EXPECT_EQ(writer_->get_status(), int32_t(bytes.size()));
        EXPECT_EQ(fs::file_size(folder_ / "big.ps"), bytes.size());
    }
}

// With no data the begin alone creates the file and the end completes it. Completion therefore
// doesn't depend on an announcement, which a downstream stage must not wait for here.
TEST_F(SpoolWriterTest, AnEmptyJobMakesAnEmptyFileAndNoAnnouncement) {
    const Spooled spooled = spool("", L"empty");
    EXPECT_TRUE(spooled.reported<JobDataAvailableMessage>().empty());
    EXPECT_TRUE(spooled.available_downstream().empty());
    EXPECT_TRUE(writer_->is_complete());
    EXPECT_EQ(fs::file_size(folder_ / "empty.ps"), 0u);
}

// A stop or a cancel from the stream: the file goes, nothing is announced,
// and the job's end still goes downstream.
TEST_F(SpoolWriterTest, AStopOrACancelRemovesTheFile) {
    for (const bool stop : {true, false}) {
        SCOPED_TRACE(stop ? "stop" : "cancel");
        fs::remove_all(folder_.path());
        fs::create_directories(folder_.path());
        start();
        source_->put(new JobBeginMessage(0, job_id, L"gone"));
        source_->put(raw_data("%!PS\n(partial) show\n"));
        // Waiting for the name makes sure the writer has taken up the job before it is broken off;
        // otherwise an empty folder might only mean that nothing had begun.
        ASSERT_NE(reports_->wait_for<JobNameMessage>(), nullptr);
        if (stop) {
            source_->put_flush(new StopMessage());
        } else {
            source_->put(new CancelMessage());
            // After a cancel the stream still delivers data and its end, and neither may bring the
            // file back. The stop case puts no JobEndMessage, so the one found downstream must
            // come from the writer itself.
            source_->put(raw_data("more\n"));
            source_->put(new JobEndMessage());
        }
        const Spooled spooled = finish();
        // Breaking off a job is not a failure: no error is reported, yet is_complete() stays
        // false.
        EXPECT_EQ(spooled.error, L"");
        EXPECT_FALSE(writer_->is_complete());
        EXPECT_TRUE(fs::is_empty(folder_.path())) << "the partial spool file is removed";
        EXPECT_TRUE(spooled.reported<JobDataAvailableMessage>().empty());
        bool ended = false;
        for (const auto& message : spooled.downstream)
            ended = ended || dynamic_cast<JobEndMessage*>(message.get()) != nullptr;
        EXPECT_TRUE(ended);
        reports_ = InterfacePtr<HvObject<CollectingSink>>(new HvObject<CollectingSink>(), false);
        downstream_ = InterfacePtr<HvObject<CollectingSink>>(new HvObject<CollectingSink>(), false);
        source_ = InterfacePtr<MessageQueue>(new HvObject<MessageQueue>(4000), false);
    }
}

TEST_F(SpoolWriterTest, AFullDiskWhileSpoolingLeavesNoFileAndEndsWithTheFailure) {
    Spooled spooled;
    {
        // The limit stands in for the full disk and lasts only for this inner scope, so the checks
        // below run without it. The job has 40005 bytes, well over the 10000 allowed.
        const test_support::FileSizeLimit full_disk(10000);
        // Without a limit in force the job would simply succeed, so the test stops here if it
        // couldn't be set.
        ASSERT_TRUE(full_disk.active());
        spooled = spool("%!PS\n" + std::string(40000, 'x'), L"full");
    }
    EXPECT_NE(spooled.error.find(L"(SF-5)"), std::wstring::npos)
        << platform::to_utf8(spooled.error);
    EXPECT_FALSE(writer_->is_complete());
    EXPECT_FALSE(fs::exists(folder_ / "full.ps")) << "the partial spool file is removed";
}

// The spool files of the EPS files Debian ships with Tk, with their DSC facts.
TEST_F(SpoolWriterTest, RealEPSFilesSpoolWholeWithTheirTitleAndOwner) {
    struct Case {
        const char* file;
        const char* spool_name;
    } cases[] = {
        {"/usr/share/tcltk/tk8.6/images/logo.eps", "TCL_TK LOGO.ILLUS.ps"},
        {"/usr/share/tcltk/tk8.6/images/pwrdLogo.eps", "TCL PWRD LOGO.ILLUS.ps"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The skip leaves the whole test at the first file not found, not just this case.
        if (!fs::exists(c.file))
            GTEST_SKIP() << "libtk8.6 is not installed";
        const std::string bytes = file_bytes(c.file);
        const Spooled spooled = spool(bytes, test_support::wide(fs::path(c.file)));
        // The name comes from the title and not from logo.eps, and the title's own ".ILLUS" stays,
        // with .ps added after it.
        EXPECT_EQ(spooled.spool_name(), c.spool_name);
        const auto users = spooled.reported<JobUserMessage>();
        ASSERT_EQ(users.size(), 1u);
        // "(Bud Northern) (Mark Anderson Design)": the first string is the value.
        EXPECT_EQ(users[0]->get_user(), L"Bud Northern");
        EXPECT_EQ(file_bytes(folder_ / c.spool_name), bytes);
        reports_ = InterfacePtr<HvObject<CollectingSink>>(new HvObject<CollectingSink>(), false);
        downstream_ = InterfacePtr<HvObject<CollectingSink>>(new HvObject<CollectingSink>(), false);
        source_ = InterfacePtr<MessageQueue>(new HvObject<MessageQueue>(4000), false);
    }
}

// The write buffer on its own: 16384 bytes are kept, 16385 go straight through.
TEST(SpoolWriteBuffer, BlocksUpToTheCapacityAreBufferedLargerOnesWrittenThrough) {
    // A block that would take the buffer past 16384 first forces out what is kept; then it is
    // stored, or written directly if it is itself over the capacity. So 100 and 16284 just fit,
    // 100 and 16285 write the 100 and keep the rest, and 100 and 16385 make two writes and leave
    // nothing. A second length of 0 writes nothing, even when the buffer is full.
    struct Case {
        int32_t first;
        int32_t second;
        std::vector<int32_t> writes; // before the final flush
        int32_t left;
    } cases[] = {
        {16383, 0, {}, 16383},   {16384, 0, {}, 16384},      {16385, 0, {16385}, 0},
        {100, 16284, {}, 16384}, {100, 16285, {100}, 16285}, {100, 16385, {100, 16385}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " then " << c.second);
        std::vector<uint8_t> bytes(static_cast<size_t>(c.first + c.second), 0x41);
        RawPostScriptWriterBuffer buffer;
        std::vector<int32_t> writes;
        std::vector<const uint8_t*> sources;
        const auto write = [&](const uint8_t* block, int32_t length) {
            writes.push_back(length);
            // Only the address is kept, to be compared later and not read, since the buffer may
            // reuse its memory after the call.
            sources.push_back(block);
        };
        buffer.add(bytes.data(), c.first, write);
        buffer.add(bytes.data() + c.first, c.second, write);
        EXPECT_EQ(writes, c.writes);
        EXPECT_EQ(buffer.count(), c.left);
        // Only a write larger than the capacity has to come from the caller's memory; smaller ones
        // are flushes of kept bytes.
        if (!writes.empty() && writes.back() > RawPostScriptWriterBuffer::capacity) {
            const bool callers_block =
                sources.back() >= bytes.data() && sources.back() < bytes.data() + bytes.size();
            EXPECT_TRUE(callers_block) << "the caller's block itself, not a copy";
        }
    }
}

} // namespace
