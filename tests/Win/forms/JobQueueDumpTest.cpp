// The job queue dump: its banner, one block per job row and per printer with
// the 40 feature lines, the numbered name beside an earlier dump, and a
// program folder the server may not write.

#include "SummaryFormsFixture.h"

#include "Win/forms/JobQueueDump.h"
#include "Win/forms/JobRow.h"
#include "core/contract/HvPrinterFeatures.h"
#include "printers/PrinterList.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

using namespace forms_test;

const std::string banner = "----------------------------------\r\n"
                           "RIP Job Queue\r\n"
                           "----------------------------------\r\n";

class JobQueueDumpTest : public SummaryFormsFixture {
protected:
    std::vector<std::wstring> folders() const { return {program.wide() + L"/"}; }
    // A printer of the test type in the list, with its id.
    int32_t add_printer(const std::wstring& name) {
        auto* printer = new Printer(*type);
        printer->set_name(name);
        list.add(printer->get_id(), printer);
        return printer->get_id();
    }

    PrinterList list;
};

TEST_F(JobQueueDumpTest, AnEmptyQueueIsTheBannerAndAnEarlierDumpIsKept) {
    const std::string first = forms::write_job_queue_dump({}, {}, list, folders());
    EXPECT_EQ(first, platform::to_utf8(program.wide()) + "/JobQueueDump.txt");
    EXPECT_EQ(test_support::read_file(first), banner);

    const std::string second = forms::write_job_queue_dump({}, {}, list, folders());
    EXPECT_EQ(second, platform::to_utf8(program.wide()) + "/JobQueueDump~00.txt");
    EXPECT_EQ(test_support::read_file(first), banner) << "the earlier dump is not written over";
}

TEST_F(JobQueueDumpTest, RowsThenEachPrinterWithItsTraysAndFeatures) {
    script().features = {{HvCMYKPageCount, 12}, {HvCanBeAligned, 1}, {HvIgnoreExclusive, -5}};
    const int32_t first = add_printer(L"East");
    const int32_t second = add_printer(L"West");
    list.find_id(first).item->set_slot_media_type(L"Tray2", L"Commercial");
    list.find_id(first).item->apply_page_alignment(
        PageAlignment(L"Tray1", L"Plain", L"Letter", 6, 24, -3, 5, 9));

    JobRow row;
    row.job_id = 41;
    row.printer_id = first;
    row.job_name = L"ann";
    row.document_path = L"/in/Brochure (final).ps";
    row.data_size = 1204 * 1024;
    row.media_text = L"Plain Paper";
    row.page_size_text = L"Letter";
    row.colour_text = L"SWOP";
    row.pages_text = L"?";
    row.state_text = L"Waiting";
    row.summary_text = L"";
    // A job not yet printed is for the first printer of its type; a small
    // file is a fraction of a KB, not 0.
    JobRow waiting = row;
    waiting.job_id = 42;
    waiting.printer_id = 0;
    waiting.printer_type_name = L"test press";
    waiting.data_size = 300;
    JobRow unknown = waiting;
    unknown.job_id = 43;
    unknown.printer_type_name = L"Another Press";
    unknown.data_size = 0;
    // A printer whose id has gone is passed over.
    const std::string path =
        forms::write_job_queue_dump({row, waiting, unknown}, {first, 999, second}, list, folders());
    expect_golden("job_queue_dump.txt", test_support::read_file(path));
}

TEST_F(JobQueueDumpTest, ALongMessageIsWrittenWhole) {
    JobRow row;
    row.summary_text = std::wstring(6000, L'm');
    const std::string path = forms::write_job_queue_dump({row}, {}, list, folders());
    const std::string text = test_support::read_file(path);
    EXPECT_NE(text.find("  Job Message = " + std::string(6000, 'm') + "\r\n"), std::string::npos);
}

TEST_F(JobQueueDumpTest, AFolderThatTakesNoFileGivesWayToTheNext) {
    // A folder below a plain file can neither be made nor written, as a
    // program folder installed read-only for the account the server runs as.
    test_support::write_file(program / "not a folder");
    test_support::TempFolder data;
    const std::vector<std::wstring> places = {program.wide() + L"/not a folder/",
                                              test_support::wide(data.path()) + L"/"};
    const std::string path = forms::write_job_queue_dump({}, {}, list, places);
    EXPECT_EQ(path, platform::to_utf8(test_support::wide(data.path())) + "/JobQueueDump.txt");
    EXPECT_EQ(test_support::read_file(path), banner);

    EXPECT_EQ(forms::write_job_queue_dump({}, {}, list, {program.wide() + L"/not a folder/"}), "")
        << "no folder takes it: no dump";
}

TEST_F(JobQueueDumpTest, TheDataFolderFollowsTheProgramFolder) {
    test_support::TempFolder data;
    const test_support::ScopedEnvironment xdg("XDG_DATA_HOME", data.path().c_str());
    EXPECT_EQ(forms::job_queue_dump_folders(),
              (std::vector<std::wstring>{program.wide() + L"/",
                                         test_support::wide(data.path()) + L"/varonyx/"}));
}

} // namespace
