/*
 * Fills a real job list, makes it write its statistics text, and compares the fields read back
 * from disk. Tests queue copies of jobs and then call snapshot(), which triggers the write,
 * decodes the file and splits it by line and tab. Most expected values come from the text
 * catalogue or the job's own text methods, so few tests depend on wording. Printer-dependent
 * fields need a registry to be installed before the snapshot is taken.
 */
#include "jobs/JobList.h"

#include "JobFixture.h"
#include "PrinterTypeStub.h"

#include "foundation/TextCatalogue.h"

namespace {

using namespace job_state;
using test_support::read_file;
using test_support::wide;

class JobListStatsTest : public job_test::JobFixture {
protected:
    JobListStatsTest() {
        list.load(wide(folders.program() / "jlist.dat"));
        log.expect_new_list_file(wide(folders.program() / "jlist.dat"));
    }
    // This body runs before the list member and the fixture base are destroyed, so the jobs go
    // while the folders still exist.
    ~JobListStatsTest() override { list.clear(); }

    // The list gets its own heap copy, so a test can still ask its local job for expected texts
    // after queueing it.
    void queue(Job job) { list.add(job.id, new Job(job)); }
    // Each line of "jlist.txt" split into its fields.
    std::vector<std::vector<std::wstring>> snapshot(SchedulerJobStatsMessage* stats = nullptr) {
        list.write_stats_text(stats, false);
        const std::string bytes = read_file(folders.program() / "jlist.txt");
        std::u16string units(bytes.size() / 2, u'\0');
        // The low byte comes first: 41 00 becomes 0x0041. Going through uint8_t stops a byte of
        // 0x80 or more from being sign-extended over the other half.
        for (size_t i = 0; i < units.size(); ++i)
            units[i] = static_cast<char16_t>(static_cast<uint8_t>(bytes[2 * i]) |
                                             static_cast<uint8_t>(bytes[2 * i + 1]) << 8);
        const std::wstring text = platform::from_utf16(units);
        std::vector<std::vector<std::wstring>> lines;
        size_t at = 0;
        for (size_t end; (end = text.find(L"\r\n", at)) != std::wstring::npos; at = end + 2) {
            // Starting with one empty field makes n tabs give n + 1 fields, so empty fields keep
            // their position.
            std::vector<std::wstring> fields{L""};
            for (const wchar_t c : text.substr(at, end - at)) {
                if (c == L'\t')
                    fields.emplace_back();
                else
                    fields.back() += c;
            }
            lines.push_back(fields);
        }
        // Text after the last line end would leave "at" short of the size, so an unterminated last
        // line fails here.
        EXPECT_EQ(at, text.size());
        return lines;
    }

    JobList list;
};

TEST_F(JobListStatsTest, EmptyQueueGivesAnEmptyFile) {
    EXPECT_TRUE(snapshot().empty());
    EXPECT_EQ(read_file(folders.program() / "jlist.txt"), "");
}

TEST_F(JobListStatsTest, StatesFallIntoTheirGroups) {
    // Group 0 takes the listed states that belong to none of the groups 1 to 4.
    const std::pair<JobState, int32_t> cases[] = {
        {waiting_to_print, 1},
        {computing_link, 2},
        {spooling, 2},
        {printer_printing, 2},
        {manual_feed_processing, 2},
        {processing, 2},
        {held, 3},
        {printable_again, 3},
        {held_for_preview, 3},
        {error, 4},
        {deleted, 4},
        {failed, 4},
        {failed_printable_again, 4},
        {manual_feed_cancelled, 4},
        {none, 0},
        {job_state::new_job, 0},
        {waiting_for_link, 0},
        {waiting_to_rip, 0},
        {waiting_for_paper, 0},
    };
    for (const auto& [state, group] : cases)
        EXPECT_EQ(JobList::state_group(state), group) << "state " << state;
}

TEST_F(JobListStatsTest, FieldsOfAWaitingAndARippingJob) {
    Job waiting = new_job(waiting_to_print);
    waiting.id = 1;
    waiting.job_name = L"Tab\tin\nname";
    // 0.756 must come out as 76; cutting off instead of rounding would give 75.
    waiting.settings.scale = 0.756;
    waiting.settings.delete_input = false;
    queue(waiting);
    Job ripping = new_job(spooling_ripping);
    ripping.id = 2;
    ripping.page_size_known = true;
    ripping.data_size = 2'500'000;
    ASSERT_FALSE(ripping.get_size_text().empty());
    queue(ripping);

    auto* stats = new SchedulerJobStatsMessage();
    // Only job 2 has an entry. Its page 3 and progress 0.456, rounded to 46, must appear in its
    // state text.
    stats->entries().push_back({.job_id = 2, .rip_page = 3, .rip_progress = 0.456});
    const auto lines = snapshot(stats);

    ASSERT_EQ(lines.size(), 2u);
    // Asserted before any indexing, because the checks below reach as far as index 42.
    for (const auto& fields : lines)
        ASSERT_EQ(fields.size(), 47u);
    const auto& w = lines[0];
    EXPECT_EQ(w[0], L"1");
    EXPECT_EQ(w[1], L"1");
    EXPECT_EQ(w[2], job_state_text(waiting_to_print)) << "no pipeline works on it";
    EXPECT_EQ(w[4], L"Tab in name") << "a name cannot break its line";
    EXPECT_EQ(w[11], get_text(576)) << "page size unknown";
    EXPECT_EQ(w[12], get_text(576));
    EXPECT_EQ(w[15], L"76");
    for (const size_t i : {27u, 29u, 33u})
        EXPECT_EQ(w[i], get_text(576)) << "field " << i + 1 << ": the printer type is not loaded";
    EXPECT_EQ(w[30], get_text(576)) << "no add-on proofing option";
    // The sense is reversed: delete_input being false gives the same text that a required
    // calibration gives in the finishing test.
    EXPECT_EQ(w[42], get_text(638)) << "the input file stays";

    const auto& r = lines[1];
    EXPECT_EQ(r[1], L"2");
    EXPECT_EQ(r[2], format_text3(242, L" (" + ripping.get_size_text() + L")", L"3", L"46"));
    EXPECT_EQ(r[11], ripping.get_page_size_text());
}

// A press that staples, calibrates and duplexes.
class FinishingPress : public job_test::FakePrinterType {
public:
    int32_t get_feature(int32_t id) override {
        return id == HvHasStapler ? 2 : id == HvHasCalibration ? 1 : 0;
    }
    bool is_duplex_allowed(const std::wstring&, const std::wstring&, const std::wstring&) override {
        return true;
    }
};

// Registers itself for its own lifetime. The press member is built before the constructor body and
// destroyed after the destructor body, so the registry never hands out a dead press. Destruction
// sets the registry to null rather than restoring an earlier one, so rooms must not be nested.
class FinishingRoom : public IPrinterTypeRegistry {
public:
    FinishingRoom() { set_printer_type_registry(this); }
    ~FinishingRoom() { set_printer_type_registry(nullptr); }
    IPrinterTypeAccess* find_printer_type(const std::wstring& name) override {
        return name == press.get_device_name() ? &press : nullptr;
    }
    void list_printer_type_names(std::vector<std::wstring>& names) override {
        names.push_back(press.get_device_name());
    }
    FinishingPress press;
};

// The counterpart to the unloaded printer type above: with the type found, indexes 27, 29 and 33
// carry real values. The room must exist before the snapshot.
TEST_F(JobListStatsTest, FinishingFieldsFollowThePrinterType) {
    FinishingRoom room;
    Job job = new_job(waiting_to_print);
    job.settings.printer_type_name = room.press.get_device_name();
    job.settings.require_calibration = true;
    queue(job);
    const auto fields = snapshot().at(0);
    EXPECT_EQ(fields[27], job.settings.get_duplexing_text());
    EXPECT_EQ(fields[29], get_text(638));
    EXPECT_EQ(fields[33], job.settings.get_stapling_text());
    EXPECT_EQ(fields[20], room.press.get_device_name());
}

} // namespace
