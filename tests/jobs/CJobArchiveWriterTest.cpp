// The stage that writes a job archive while the job prints: in the print
// chain it stores each page as its end goes by and passes every message on;
// at the head of a chain it sends the page messages of its listed files
// itself. A failure becomes a job warning, a stop leaves no archive.
#include "JobFixture.h"

#include "foundation/HvObject.h"
#include "foundation/JobMessages.h"
#include "foundation/MessageQueue.h"
#include "foundation/PageMessages.h"
#include "foundation/SchedulerMessages.h"
#include "foundation/StageMessages.h"
#include "jobs/CJobArchiveSyntax.h"
#include "jobs/CJobArchiveWriter.h"
#include "jobs/HvJobInfo.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

using namespace job_test;
namespace fs = std::filesystem;

namespace {

constexpr uint32_t stage_id = 9;

InterfacePtr<MessageQueue> new_queue() {
    return InterfacePtr<MessageQueue>(new HvObject<MessageQueue>(64), false);
}

// Each test starts with a job whose spool file and two page files really exist on disk, so a
// failure to store one has to be arranged on purpose, as the test with the missing page does.
class CJobArchiveWriterTest : public JobFixture {
protected:
    CJobArchiveWriterTest() {
        job_ = new_job(job_state::spooling_ripping_wants_printer);
        job_.spool_path = make_file("doc.ps", "%!PS-Adobe-3.0\nshowpage\n");
        page1_ = make_file("p1.hvf", std::string(5000, '1'));
        page2_ = make_file("p2.hvf", std::string(7000, '2'));
        info_ = HvJobInfo::create(job_);
    }

    // The one path that new_stage gives the archive and the checks look at afterwards; if the two
    // differed, the tests that expect no archive would pass without proving anything.
    std::wstring archive_path() const {
        return test_support::wide(folders.program() / "doc - 00000017.hva");
    }

    // The list decides the stage's role. Without one it gets set_job_info and works on messages
    // arriving from the in queue; with one it gets set_archive and produces the page messages
    // itself. Either way the archive's ownership moves to the stage, so a test can judge the
    // result only through the file on disk.
    InterfacePtr<CJobArchiveWriter> new_stage(std::vector<std::wstring> listed = {}) {
        InterfacePtr<CJobArchiveWriter> stage(new HvObject<CJobArchiveWriter>(), false);
        stage->set_id(stage_id);
        auto archive = std::make_unique<CJobArchive>(archive_path(), job_, true, true);
        if (listed.empty())
            stage->set_job_info(info_.get(), std::move(archive));
        else
            stage->set_archive(info_.get(), std::move(archive), std::move(listed));
        return stage;
    }

    // Returns a bare pointer because the caller hands it straight to a queue's put; drain shows
    // the receiving end taking ownership of what get returns.
    static PageBeginMessage* page_begin(const std::wstring& file) {
        auto* page = new PageBeginMessage(PageGeometry{100, 200}, 1, L"", 1, 4);
        page->set_file_name(file);
        return page;
    }

    // The class of each message the queue delivers up to the DoneMessage (or
    // the JobEndMessage), which ends the list; warnings and job begins keep
    // their texts.
    static std::vector<std::string> drain(MessageQueue* queue,
                                          std::vector<std::wstring>* texts = nullptr,
                                          bool until_job_end = false) {
        // The closing message is included in the list. Nothing else ends the loop, so a caller
        // must pick the end that its queue will really see: DoneMessage by default, or also
        // JobEndMessage with until_job_end.
        std::vector<std::string> names;
        for (;;) {
            std::unique_ptr<Message> message(queue->get());
            if (auto* warning = dynamic_cast<AddJobWarningMessage*>(message.get());
                warning && texts) {
                // Texts keep their order of arrival, so a job begin's path comes before the
                // warnings that follow it. The job id is checked only when the caller asks for
                // texts.
                texts->push_back(warning->get_text());
                EXPECT_EQ(warning->get_job_id(), 17);
            }
            if (auto* begin = dynamic_cast<JobBeginMessage*>(message.get()); begin && texts)
                texts->push_back(begin->get_path());
            // With GCC and Clang the name of a class outside any namespace is its length followed
            // by its name, so "15JobBeginMessage" becomes "JobBeginMessage" once the leading
            // digits are cut.
            const std::string name = typeid(*message).name();
            names.push_back(name.substr(name.find_first_not_of("0123456789")));
            if (dynamic_cast<DoneMessage*>(message.get()) != nullptr ||
                (until_job_end && dynamic_cast<JobEndMessage*>(message.get()) != nullptr))
                return names;
        }
    }
    // Each stored file's kind; none when there is no archive.
    std::vector<uint32_t> stored_kinds() {
        // A missing archive gives the single value 99, which keeps it apart from an archive that
        // exists but lists no files, where the result is empty.
        std::vector<uint32_t> kinds;
        if (!exists(archive_path()))
            return {99};
        CJobArchiveSyntax syntax;
        syntax.open(archive_path(), true);
        // Entry 0 is left out of the result; the stored files are counted from entry 1.
        for (size_t i = 1; i < syntax.directory_count(); ++i)
            kinds.push_back(syntax.directory(i)->get_u32(0xA005));
        return kinds;
    }

    Job job_{new_job()};
    std::wstring page1_, page2_;
    InterfacePtr<IHvJobInfo> info_;
};

using Names = std::vector<std::string>;

TEST_F(CJobArchiveWriterTest, StoresEachPageAsItGoesByAndPassesEverythingOn) {
    auto in = new_queue(), out = new_queue();
    auto stage = new_stage();
    // A stage that did not start would give drain no DoneMessage to stop at, so the test has to
    // end here in that case.
    ASSERT_TRUE(stage->start(out.get(), in.get(), nullptr).started);
    in->put(new JobBeginMessage(1, 17, L"/submitted/doc.ps"));
    in->put(page_begin(page1_));
    in->put(new SeparationBeginMessage(1, 0, L"Cyan"));
    in->put(new PageEndMessage(1));
    in->put(page_begin(page2_));
    in->put(new PageEndMessage(1));
    in->put(new JobEndMessage(1, true));
    EXPECT_EQ(
        drain(out.get()),
        (Names{"JobBeginMessage", "PageBeginMessage", "SeparationBeginMessage", "PageEndMessage",
               "PageBeginMessage", "PageEndMessage", "JobEndMessage", "DoneMessage"}));
    // Kind 1 is the spool file, stored once and first; each 2 is a page file. The archive is read
    // only after DoneMessage has arrived, so it must be complete by then.
    EXPECT_EQ(stored_kinds(), (std::vector<uint32_t>{1, 2, 2}));
}

TEST_F(CJobArchiveWriterTest, AFailedPageBecomesAWarningAndThePrintGoesOn) {
    auto in = new_queue(), out = new_queue();
    auto stage = new_stage();
    ASSERT_TRUE(stage->start(out.get(), in.get(), nullptr).started);
    in->put(new JobBeginMessage(1, 17, L"/submitted/doc.ps"));
    // This file is never created, so storing the page fails. The warning is expected between this
    // page's begin and end, which shows that the stage stores a page before it passes the end on.
    in->put(page_begin(test_support::wide(spool_folder() / "gone.hvf")));
    in->put(new PageEndMessage(1));
    in->put(page_begin(page2_));
    in->put(new PageEndMessage(1));
    in->put(new JobEndMessage(1, true));
    std::vector<std::wstring> texts;
    EXPECT_EQ(
        drain(out.get(), &texts),
        (Names{"JobBeginMessage", "PageBeginMessage", "AddJobWarningMessage", "PageEndMessage",
               "PageBeginMessage", "PageEndMessage", "JobEndMessage", "DoneMessage"}));
    // The first text is the path of the job begin, the second the warning. Exactly two means that
    // the good second page added no further warning.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1], get_text(275));
    // A failed archive is not kept.
    EXPECT_EQ(stored_kinds(), std::vector<uint32_t>{99});
}

TEST_F(CJobArchiveWriterTest, AStoppedPrintLeavesNoArchive) {
    auto in = new_queue(), out = new_queue();
    auto stage = new_stage();
    ASSERT_TRUE(stage->start(out.get(), in.get(), nullptr).started);
    in->put(new JobBeginMessage(1, 17, L"/submitted/doc.ps"));
    in->put(page_begin(page1_));
    in->put(new PageEndMessage(1));
    // The stop takes the place of the job end. It is not passed on itself: only DoneMessage
    // follows the messages that came before it.
    in->put(new StopMessage(1));
    EXPECT_EQ(drain(out.get()),
              (Names{"JobBeginMessage", "PageBeginMessage", "PageEndMessage", "DoneMessage"}));
    EXPECT_FALSE(exists(archive_path()));
}

TEST_F(CJobArchiveWriterTest, ListedPagesAreSentAndStoredByTheStage) {
    auto in = new_queue(), out = new_queue(), aux = new_queue();
    // The spool file among the pages is not stored twice.
    auto stage = new_stage({page1_, job_.spool_path, page2_});
    ASSERT_TRUE(stage->start(out.get(), in.get(), aux.get()).started);
    // The stage ends once it has sent everything.
    EXPECT_EQ(drain(out.get()), Names{"DoneMessage"});
    std::vector<std::wstring> texts;
    // The page messages go to the third queue while DoneMessage goes to out, so draining here has
    // to stop at the job end. Three listed files give three begin and end pairs, the spool file
    // included, though the archive holds it only once.
    EXPECT_EQ(drain(aux.get(), &texts, true),
              (Names{"JobBeginMessage", "PageBeginMessage", "PageEndMessage", "PageBeginMessage",
                     "PageEndMessage", "PageBeginMessage", "PageEndMessage", "JobEndMessage"}));
    // A single text, the job begin's path, also proves that no warning was sent.
    EXPECT_EQ(texts, std::vector<std::wstring>{L"/submitted/doc.ps"});
    EXPECT_EQ(stored_kinds(), (std::vector<uint32_t>{1, 2, 2}));
}

} // namespace
