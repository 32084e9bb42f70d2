// The print side of the job engine on the real printer types and printer
// list, with the three-tray test press ("Tray1", "Manual", "Tray2"; Plain and
// Commercial; Letter and A4): which printer and tray a job gets, the print
// pipeline that prints RIP'ed pages (with its job archive), its halt, and the
// Scheduler's print start giving the printer back when the start fails.

#include "printers/PageFiles.h"
#include "printers/PrinterFixture.h"
#include "printers/RecordingPageOutput.h"

#include "core/CoreObjects.h"
#include "core/CoreObjects_private.h"
#include "core/PrinterListAccess.h"
#include "core/RIPTypeRegistry.h"
#include "core/SchedulerLink.h"
#include "core/UnsupportedRipType.h"
#include "engine/PrintArchive.h"
#include "engine/PrintPipeLine.h"
#include "engine/Scheduler.h"
#include "engine/SelectPrinter.h"
#include "foundation/JobMessages.h"
#include "foundation/SchedulerMessages.h"
#include "foundation/StageMessages.h"
#include "foundation/TextCatalogue.h"
#include "jobs/CJobArchive.h"
#include "jobs/Job.h"
#include "jobs/JobList.h"
#include "printers/PrinterList.h"
#include "support/CollectingJobLog.h"
#include "support/CollectingSink.h"
#include "support/EngineTestBed.h"
#include "support/Eventually.h"
#include "support/ScriptedStage.h"
#include "support/TickleScheduler.h"
#include "support/WidePath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace {

using namespace job_state;
using printer_test::PrinterFixture;
using test_support::CollectingSink;

constexpr int32_t has_calibration = 10;
// The test press's input-slot count: no tray chosen yet.
constexpr int32_t no_tray = 3;

// Holds the plug-in inside OutputPage until opened, so that a test can act
// while a page prints.
struct PageGate {
    std::mutex mutex;
    std::condition_variable changed;
    bool closed = false;
    bool reached = false;

    void pass() {
        std::unique_lock lock(mutex);
        reached = true;
        changed.notify_all();
        changed.wait(lock, [&] { return !closed; });
    }
    bool wait_until_reached() {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(10), [&] { return reached; });
    }
    void open() {
        std::lock_guard lock(mutex);
        closed = false;
        changed.notify_all();
    }
};

// A printer plug-in instance that takes whole pages (or, without_output,
// offers no page output at all), noting what it is told.
class PagePrinter : public print_test::RecordingPageOutput {
public:
    PagePrinter(bool with_output, PageGate& gate) : with_output_(with_output), gate_(gate) {
        be_printer(0, L"Idle");
    }

    void* find_interface(const char* const& name) {
        if (is_unknown_interface(name) || names_interface(name, IHvPrinter::interface_name))
            return static_cast<IHvPrinter*>(this);
        if (with_output_ && names_interface(name, IHvPageOutput::interface_name))
            return static_cast<IHvPageOutput*>(this);
        return nullptr;
    }
    int32_t OutputPage(IHvPage* page, int32_t number, int32_t* printed,
                       IHvProgress* progress) override {
        gate_.pass();
        return RecordingPageOutput::OutputPage(page, number, printed, progress);
    }

protected:
    ~PagePrinter() override = default;

private:
    bool with_output_;
    PageGate& gate_;
};

class PagePrinterType : public printer_test::ScriptedType {
public:
    bool with_output = true;
    PageGate gate;
    // The instances made, in order.
    std::vector<InterfacePtr<HvObject<PagePrinter>>> made;

    IHvPrinter* CreatePrinter(IHvUnknown*) override {
        made.emplace_back(new HvObject<PagePrinter>(with_output, gate), false);
        made.back()->AddRef();
        return static_cast<IHvPrinter*>(made.back().get());
    }

protected:
    ~PagePrinterType() = default;
};

class PrintSideTest : public PrinterFixture {
protected:
    PrintSideTest() {
        unload_printer_types();
        page_type = InterfacePtr<HvObject<PagePrinterType>>(new HvObject<PagePrinterType>(), false);
        page_type->name = L"TestPress";
        page_type->description = L"";
        load_printer_types("", {InterfacePtr<IHvPrinterType>(page_type.get())});
        type = find_printer_type(L"Test Press");
        jobs.load(test_support::wide(program.path() / "jlist.dat"));
        log.expect_new_list_file(test_support::wide(program.path() / "jlist.dat"));
        core_state().job_list = &jobs;
        core_state().printer_list = &printers;
        set_printer_list_access(&printers);
        jobs.add_listener(static_cast<IMessageDest*>(job_changes.get()));
    }
    ~PrintSideTest() override {
        jobs.remove_listeners();
        set_printer_list_access(nullptr);
        core_state().printer_list = nullptr;
        core_state().job_list = nullptr;
        jobs.clear();
        printers.clear();
    }

    // A press of the test type, each slot as the PPD's defaults (Plain,
    // Letter) unless set_up changes it; its id.
    int32_t install_press(const std::function<void(Printer&)>& set_up = {}) {
        auto* printer = new Printer(*type);
        if (set_up)
            set_up(*printer);
        const int32_t id = printer->get_id();
        printers.add(id, printer);
        return id;
    }
    // A job of the test type in state, Plain Letter, printed in order,
    // queued and checked out; the handle is the caller's.
    JobCheckout job_in(JobState state, const std::function<void(Job&)>& set_up = {}) {
        auto job = std::make_unique<Job>(JobSettings(), 0, Job::source_other, L"/proofs/job.ps");
        job->id = ++last_id;
        job->settings.printer_type_name = L"Test Press";
        job->settings.media_type = L"Plain";
        job->settings.page_size = L"Letter";
        job->settings.reverse_order = false;
        job->set_state(state);
        if (set_up)
            set_up(*job);
        return jobs.add_and_checkout(std::move(job));
    }
    // True when the printer is free: it can be checked out (and is given
    // back at once).
    bool is_free(int32_t id) {
        Printer* copy = printers.checkout(id);
        if (copy == nullptr)
            return false;
        printers.undo_checkout(id, copy);
        return true;
    }
    // select_printer's choice: the printer's id (0 for none), and the copy
    // given back.
    struct Choice {
        int32_t printer = 0;
        int32_t position = 0;
        bool changed = false;
    };
    Choice choose(Job& job, int32_t position) {
        Choice choice{0, position, false};
        Printer* printer = select_printer(job, &choice.position, &choice.changed);
        if (printer != nullptr) {
            choice.printer = printer->get_id();
            EXPECT_FALSE(is_free(choice.printer));
            printers.undo_checkout(choice.printer, printer);
        }
        return choice;
    }
    // Page n of the job, a file of its own: a finished job's files are
    // deleted when it leaves.
    std::wstring page_file(int32_t job_id, int32_t n) {
        const std::filesystem::path file = program.path() / ("job " + std::to_string(job_id) +
                                                             " page " + std::to_string(n) + ".hvf");
        print_test::write_page_file(test_support::wide(file), print_test::PageSpec{}, n);
        return test_support::wide(file);
    }
    // Waits for a job to leave the list (a finished or cancelled job does
    // when its pipeline checks it in, after the printer went back).
    bool wait_for_job_to_leave() {
        const bool left = job_changes->wait_for<JobList::RemoveItemMessage>() != nullptr;
        (void)job_changes->take_all();
        return left;
    }
    // What the press's plug-in instance was told.
    std::vector<std::string> press_calls() { return page_type->made.back()->calls; }

    // Where printed jobs go as they leave the queue.
    CollectingJobLog job_log;
    JobList jobs;
    PrinterList printers;
    InterfacePtr<HvObject<PagePrinterType>> page_type;
    InterfacePtr<HvObject<CollectingSink>> job_changes{new HvObject<CollectingSink>(), false};
    int32_t last_id = 0;
};

// The tray of a job the interpreter set up: the slot whose PPD code sets the
// page device's /MediaPosition (Tray1 1, Manual 0, Tray2 2), else the
// settings' tray; the media position follows the settings (no tray chosen
// yet: the slot count, 3).
TEST_F(PrintSideTest, ThePageDevicesMediaPositionNamesTheTrayWhoseCodeSetsIt) {
    struct Case {
        const char* name;
        int32_t device_position;
        const wchar_t* settings_slot;
        const wchar_t* slot;
        int32_t position;
    };
    const Case cases[] = {
        {"Tray2's code", 2, L"", L"Tray2", 2},
        {"over the settings' tray", 1, L"Tray2", L"Tray1", 0},
        {"the manual slot's code", 0, L"Tray1", L"Manual", -1},
        {"none: the settings' tray", -1, L"Tray2", L"Tray2", 2},
        {"none: the settings' manual slot", -1, L"Manual", L"Manual", -1},
        {"none and no tray named", -1, L"", L"", 3},
        {"a value no tray's code sets", 9, L"Tray1", L"Tray1", 0},
        {"a tray the PPD lacks", -1, L"Tray9", L"Tray9", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JobCheckout job =
            job_in(job_state::ripping, [&](Job& j) { j.settings.set_input_slot(c.settings_slot); });
        take_page_device_tray(*job, c.device_position);
        EXPECT_EQ(job->settings.input_slot, c.slot);
        EXPECT_EQ(job->output_index, c.position);
        jobs.undo_checkout(std::move(job));
    }
}

TEST_F(PrintSideTest, NoPrinterIsChosenWhilePrintingIsSwitchedOff) {
    install_press();
    printers.set_printing_enabled(false);
    JobCheckout job = job_in(waiting_to_print, [](Job& j) { j.message = L"as it was"; });
    const Choice choice = choose(*job, no_tray);
    EXPECT_EQ(choice.printer, 0);
    EXPECT_FALSE(choice.changed);
    EXPECT_EQ(job->message, L"as it was");
    jobs.checkin(std::move(job));
}

TEST_F(PrintSideTest, TheFirstFreeUsablePrinterOfTheTypeIsChosen) {
    struct Case {
        const char* name;
        std::function<void(Printer&)> first; // the first press in the list
        std::function<void(Job&)> job;
        int32_t position;
        bool first_chosen;
        int32_t position_after;
    };
    const Case cases[] = {
        {"a named tray: no media check",
         {},
         [](Job& j) { j.settings.media_type = L"Commercial"; },
         0,
         true,
         0},
        {"the manual feed", {}, {}, -1, true, -1},
        {"a disabled press is passed over",
         [](Printer& p) { p.set_active(false); },
         {},
         0,
         false,
         0},
        {"a tray by the job's media and size",
         [](Printer& p) { p.set_slot_media_type(L"Tray2", L"Commercial"); },
         [](Job& j) { j.settings.media_type = L"Commercial"; }, no_tray, true, 2},
        {"a transverse size finds its tray",
         {},
         [](Job& j) { j.settings.page_size = L"Letter.Transverse"; },
         no_tray,
         true,
         0},
        {"the manual slot is no tray",
         [](Printer& p) {
             p.set_slot_media_type(L"Manual", L"Commercial");
             p.set_slot_page_size(L"Manual", L"A4");
         },
         [](Job& j) {
             j.settings.media_type = L"Commercial";
             j.settings.page_size = L"A4";
         },
         no_tray, false, no_tray},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        printers.clear();
        const int32_t first = install_press(c.first);
        const int32_t second = install_press([](Printer& p) {
            p.set_slot_media_type(L"Manual", L"Commercial");
            p.set_slot_page_size(L"Manual", L"A4");
        });
        JobCheckout job = job_in(ripping_wants_printer, c.job);
        const Choice choice = choose(*job, c.position);
        // The second press holds nothing of the last case either.
        const bool tray_search_fails = c.position == no_tray && !c.first_chosen;
        EXPECT_EQ(choice.printer, c.first_chosen ? first : tray_search_fails ? 0 : second);
        EXPECT_EQ(choice.position, c.position_after);
        EXPECT_TRUE(is_free(first));
        EXPECT_TRUE(is_free(second));
        jobs.checkin(std::move(job));
    }
}

TEST_F(PrintSideTest, APrinterCheckedOutElsewhereIsPassedOver) {
    const int32_t first = install_press();
    const int32_t second = install_press();
    Printer* held = printers.checkout(first);
    JobCheckout job = job_in(ripping_wants_printer);
    EXPECT_EQ(choose(*job, 0).printer, second);
    printers.undo_checkout(first, held);
    jobs.checkin(std::move(job));
}

TEST_F(PrintSideTest, ReversedOrCollatedJobsPrintOnlyOnceCompletelyRIPed) {
    struct Case {
        const char* name;
        std::function<void(Job&)> set_up;
        JobState state;
        bool chosen;
    };
    const Case cases[] = {
        {"in order while RIP'ed", {}, ripping_wants_printer, true},
        {"reverse while RIP'ed", [](Job& j) { j.settings.reverse_order = true; },
         ripping_wants_printer, false},
        {"collated copies while RIP'ed",
         [](Job& j) {
             j.settings.collate = true;
             j.settings.copies = 2;
         },
         spooling_ripping_wants_printer, false},
        {"one collated copy while RIP'ed", [](Job& j) { j.settings.collate = true; },
         ripped_wants_printer, true},
        {"reverse, RIP'ed to the end", [](Job& j) { j.settings.reverse_order = true; },
         waiting_to_print, true},
    };
    const int32_t press = install_press();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JobCheckout job = job_in(c.state, c.set_up);
        EXPECT_EQ(choose(*job, 0).printer, c.chosen ? press : 0);
        EXPECT_TRUE(is_free(press));
        jobs.checkin(std::move(job));
    }
}

TEST_F(PrintSideTest, AJobWhosePaperNoTrayHoldsIsToldOnceAndTheTextGoesWithTheReason) {
    const int32_t press = install_press();
    JobCheckout job =
        job_in(waiting_to_print, [](Job& j) { j.settings.media_type = L"Commercial"; });
    const std::wstring said = format_text2(883, type->get_media_type_text(L"Commercial"),
                                           type->get_page_size_text(L"Letter"));

    Choice choice = choose(*job, no_tray);
    EXPECT_EQ(choice.printer, 0);
    EXPECT_TRUE(choice.changed);
    EXPECT_EQ(job->message, said);
    EXPECT_TRUE(job->message_flag);

    // Waiting to print with the flag set: not said again.
    job->message = L"seen";
    choice = choose(*job, no_tray);
    EXPECT_FALSE(choice.changed);
    EXPECT_EQ(job->message, L"seen");

    // No press of the type can take it at all any more: the text goes.
    Printer* held = printers.checkout(press);
    choice = choose(*job, no_tray);
    EXPECT_TRUE(choice.changed);
    EXPECT_EQ(job->message, L"");
    EXPECT_FALSE(job->message_flag);
    printers.undo_checkout(press, held);

    // A job that names its input slot is told which.
    job->settings.set_input_slot(L"Tray2");
    choice = choose(*job, no_tray);
    EXPECT_TRUE(choice.changed);
    EXPECT_EQ(job->message, format_text3(884, type->get_media_type_text(L"Commercial"),
                                         type->get_page_size_text(L"Letter"),
                                         type->get_input_slot_text(L"Tray2")));
    jobs.checkin(std::move(job));
}

TEST_F(PrintSideTest, AnOutOfDateCalibrationStopsTheSearchEvenWhenAnotherPrinterWouldServe) {
    page_type->features[has_calibration] = 1;
    const int32_t first = install_press();
    const int32_t second = install_press();
    JobCheckout job =
        job_in(waiting_to_print, [](Job& j) { j.settings.require_calibration = true; });
    const Choice choice = choose(*job, 0);
    EXPECT_EQ(choice.printer, 0);
    EXPECT_TRUE(choice.changed);
    EXPECT_EQ(job->message, get_text(881));
    EXPECT_TRUE(is_free(first));
    EXPECT_TRUE(is_free(second));

    // Without the type's calibration feature, or without the job asking,
    // the calibration is not looked at.
    job->message.clear();
    page_type->features.erase(has_calibration);
    EXPECT_EQ(choose(*job, 0).printer, first);
    page_type->features[has_calibration] = 1;
    job->settings.require_calibration = false;
    EXPECT_EQ(choose(*job, 0).printer, first);
    EXPECT_EQ(job->message, L"");
    jobs.checkin(std::move(job));
}

// Printing while the job is RIP'ed: the answer to the printer request appends
// the print stage when the document or the settings name its tray, or when the
// job names none and takes the PPD's default tray; with no tray chosen the job
// is RIP'ed to the end and waits for a print pipeline.
TEST_F(PrintSideTest, AJobPrintsWhileRIPedWhenItsTrayIsKnownElseAfterwards) {
    struct Case {
        const char* name;
        int32_t media_position;
        JobState while_ripped;
        JobState next_state;
        std::vector<std::string> calls;
        std::wstring input_slot = L"";
    };
    // -1 is the media position of a job no pipeline has set yet.
    const Case cases[] = {
        {"its tray is known", 2, ripping_printing, done, {"BeginJob Tray2", "EndJob"}},
        {"no tray chosen yet", no_tray, ripping, waiting_to_print, {}},
        {"no tray named takes the default tray",
         -1,
         ripping_printing,
         done,
         {"BeginJob Tray1", "EndJob"}},
        {"the settings' tray", -1, ripping_printing, done, {"BeginJob Tray2", "EndJob"}, L"Tray2"},
        {"the settings' manual feed",
         -1,
         ripping_printing,
         done,
         {"BeginJob Manual", "EndJob"},
         L"Manual"},
    };
    const int32_t press = install_press();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::Gate gate;
        test_support::ScriptedRIPType source_type{
            L"Scripted Input", [&] {
                return test_support::scripted_stage([&](test_support::ScriptedStage& stage) {
                    gate.pass();
                    stage.send_down(
                        new JobBeginMessage(stage.get_id(), last_id, L"/proofs/job.ps"));
                    stage.send_down(new JobEndMessage(stage.get_id(), true));
                });
            }};
        JobCheckout job = job_in(waiting_to_rip, [&](Job& j) {
            j.rip_type_name = L"Scripted Input";
            j.output_index = c.media_position;
            j.settings.input_slot = c.input_slot;
        });
        const int32_t id = job->id;
        auto reports =
            InterfacePtr<HvObject<CollectingSink>>(new HvObject<CollectingSink>(), false);
        auto pipeline =
            InterfacePtr<HvObject<StdRIPPipeLine>>(new HvObject<StdRIPPipeLine>(), false);
        ASSERT_TRUE(pipeline->start_rip(
            job, InterfacePtr<IMessageDest>(static_cast<IMessageDest*>(reports.get()))));
        ASSERT_TRUE(gate.wait_entered());
        pipeline->start_printing(true);
        EXPECT_EQ(std::unique_ptr<Job>(jobs.get(id))->get_state(), c.while_ripped);
        EXPECT_EQ(is_free(press), c.calls.empty());
        gate.release();
        ASSERT_NE(reports->wait_for<DoneMessage>(), nullptr);
        EXPECT_EQ(pipeline->get_next_state(), c.next_state);
        EXPECT_TRUE(is_free(press)) << "given back when printing ended";
        pipeline->check_in_job();
        pipeline = {};
        std::vector<std::string> calls = page_type->made.back()->calls;
        EXPECT_EQ(calls, c.calls);
        page_type->made.back()->calls.clear();
    }
}

TEST(PrintArchiveName, IsTheDocumentsFileNameAndTheJobIdInTheArchiveFolder) {
    struct Case {
        const char* name;
        std::wstring document;
        std::wstring path;
    };
    const Case cases[] = {
        {"a Windows path", L"C:\\Jobs\\proof.ps", L"/archives/proof.ps - 00000042.hva"},
        {"a path of ours", L"/in/proof.ps", L"/archives/proof.ps - 00000042.hva"},
        {"a format in the name stays text", L"/in/100%s%d.ps",
         L"/archives/100%s%d.ps - 00000042.hva"},
        {"illegal characters", L"/in/a:b?c*.ps", L"/archives/a_b_c_.ps - 00000042.hva"},
        {"a long name is cut", L"/in/" + std::wstring(300, L'x'),
         L"/archives/" + std::wstring(259, L'x') + L".hva"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Job job(JobSettings(), 0, Job::source_other, c.document);
        job.id = 42;
        job.settings.archive_path = L"/archives";
        EXPECT_EQ(print_archive_path(job), c.path);
    }
}

class PrintPipeLineTest : public PrintSideTest {
protected:
    PrintPipeLineTest() {
        press = install_press([](Printer& p) { p.set_name(L"Press A"); });
    }
    ~PrintPipeLineTest() override { page_type->gate.open(); }

    // Starts a print pipeline for the job on the press; the pipeline and
    // whether it started.
    bool start(JobCheckout& job, int32_t position) {
        pipeline = InterfacePtr<HvObject<PrintPipeLine>>(new HvObject<PrintPipeLine>(), false);
        pipeline->set_id(static_cast<uint32_t>(job->id) + Scheduler::pipeline_id_offset);
        Printer* printer = printers.checkout(press);
        const bool started =
            pipeline->start_print_processing(job, printer, position, reports_dest());
        if (!started)
            printers.undo_checkout(press, printer);
        return started;
    }
    // Waits for the end, then for the pipeline's thread to let the pipeline
    // go, so that the last release, with the job's check-in and the list's
    // save, is this thread's and over before the list goes; then for the job
    // to leave the list.
    bool finish() {
        if (reports->wait_for<DoneMessage>() == nullptr)
            return false;
        EXPECT_TRUE(test_support::eventually([&] { return pipeline->reference_count() == 1; },
                                             std::chrono::seconds(60)));
        pipeline = {};
        return wait_for_job_to_leave();
    }
    InterfacePtr<IMessageDest> reports_dest() {
        return InterfacePtr<IMessageDest>(static_cast<IMessageDest*>(reports.get()));
    }
    JobCheckout printable_job(const std::function<void(Job&)>& set_up = {}) {
        return job_in(waiting_to_print, [&](Job& j) {
            j.add_file(page_file(j.id, 1), {});
            j.page_count = 1;
            if (set_up)
                set_up(j);
        });
    }

    int32_t press = 0;
    InterfacePtr<HvObject<CollectingSink>> reports{new HvObject<CollectingSink>(), false};
    InterfacePtr<HvObject<PrintPipeLine>> pipeline;
};

TEST_F(PrintPipeLineTest, TheOutputNameIsTheTrayOrManual) {
    struct Case {
        int32_t position;
        const char* begin;
    };
    const Case cases[] = {{-1, "BeginJob Manual"}, {2, "BeginJob Tray2"}, {0, "BeginJob Tray1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.begin);
        reports = InterfacePtr<HvObject<CollectingSink>>(new HvObject<CollectingSink>(), false);
        JobCheckout job = printable_job();
        const int32_t id = job->id;
        ASSERT_TRUE(start(job, c.position));
        ASSERT_TRUE(finish());
        const std::vector<std::string> expected = {c.begin, "OutputPage 1", "EndJob"};
        EXPECT_EQ(press_calls(), expected);
        page_type->made.back()->calls.clear();
        EXPECT_EQ(std::unique_ptr<Job>(jobs.get(id)), nullptr);
        EXPECT_TRUE(is_free(press));
    }
}

TEST_F(PrintPipeLineTest, AnUnsupportedTypeJobPrintsItsSpoolFileAndArchivesItAsTheOriginal) {
    // Registered, so that the archived job can be read back.
    UnsupportedRipType unsupported({});
    ASSERT_EQ(find_rip_type(UnsupportedRipType::type_name), &unsupported);
    const std::filesystem::path archives = program.path() / "archives";
    std::filesystem::create_directories(archives);
    const std::wstring spool = page_file(42, 7);
    JobCheckout job = printable_job([&](Job& j) {
        j.files.clear();
        j.set_rip_data(unsupported.create_rip_data());
        j.spool_path = spool;
        j.document_path = L"C:\\Jobs\\proof.ps";
        j.id = 42;
        j.settings.create_archive = true;
        // The job's own content flags are not asked for this type.
        j.settings.archive_input = false;
        j.settings.archive_ripped = true;
        j.settings.archive_path = test_support::wide(archives);
    });
    ASSERT_TRUE(start(job, 0));
    ASSERT_TRUE(finish());
    const std::vector<std::string> expected = {"BeginJob Tray1", "OutputPage 1", "EndJob"};
    EXPECT_EQ(press_calls(), expected);
    // The printed page went onto the press's counter as it was checked in.
    EXPECT_EQ(std::unique_ptr<Printer>(printers.get_copy(press))->get_print_count(), 1);

    CJobArchive archive(test_support::wide(archives / "proof.ps - 00000042.hva"));
    ASSERT_TRUE(archive.is_ok());
    EXPECT_TRUE(archive.get_option1());
    EXPECT_FALSE(archive.get_option2());
}

TEST_F(PrintPipeLineTest, AHaltStopsThePageOutputFirst) {
    page_type->gate.closed = true;
    JobCheckout job = printable_job();
    ASSERT_TRUE(start(job, 0));
    ASSERT_TRUE(page_type->gate.wait_until_reached());
    pipeline->halt(false);
    EXPECT_EQ(pipeline->get_next_state(), deleted);
    page_type->gate.open();
    ASSERT_TRUE(finish());
    const std::vector<std::string> calls = press_calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "BeginJob Tray1");
    EXPECT_NE(std::find(calls.begin(), calls.end(), "Stop"), calls.end());
}

TEST_F(PrintPipeLineTest, WhileItPrintsThePrinterNamesTheJobAndTheJobThePrinter) {
    page_type->gate.closed = true;
    JobCheckout job = printable_job();
    const int32_t id = job->id;
    // The pipeline's copy from the start on; the gate keeps it still.
    const Job* const printing = job.get();
    const std::wstring name = std::unique_ptr<Printer>(printers.get_copy(press))->get_name();
    ASSERT_TRUE(start(job, 0));
    ASSERT_TRUE(page_type->gate.wait_until_reached());
    EXPECT_EQ(printers.get_printer_job_id(press), id);
    EXPECT_EQ(printing->printer_id, press);
    EXPECT_EQ(printing->printer_name, name);
    page_type->gate.open();
    ASSERT_TRUE(finish());
    EXPECT_EQ(printers.get_printer_job_id(press), 0) << "idle again";
}

TEST_F(PrintPipeLineTest, WithoutAPrinterNothingStarts) {
    JobCheckout job = printable_job();
    pipeline = InterfacePtr<HvObject<PrintPipeLine>>(new HvObject<PrintPipeLine>(), false);
    EXPECT_FALSE(pipeline->start_print_processing(job, nullptr, 0, reports_dest()));
    EXPECT_EQ(pipeline->get_job_id(), 0);
    // Nothing runs, so the halt is the base halt alone.
    pipeline->halt(true);
    pipeline = {};
    EXPECT_EQ(job->get_state(), waiting_to_print);
    jobs.checkin(std::move(job));
}

// The Scheduler's print start, driven by its tickle pass.
class PrintStartTest : public PrintSideTest {
protected:
    PrintStartTest() {
        scheduler = new HvObject<Scheduler>();
        scheduler->create_queue({});
        EXPECT_TRUE(scheduler->start().started);
    }
    ~PrintStartTest() override {
        EXPECT_TRUE(scheduler->stop());
        scheduler->Release();
    }
    void tickle() { ASSERT_TRUE(test_support::tickle_scheduler()); }
    int32_t queue_printable(const std::function<void(Job&)>& set_up = {}) {
        JobCheckout job = job_in(waiting_to_print, [&](Job& j) {
            j.add_file(page_file(j.id, 1), {});
            j.page_count = 1;
            if (set_up)
                set_up(j);
        });
        const int32_t id = job->id;
        jobs.checkin(std::move(job));
        return id;
    }
    std::unique_ptr<Job> queued(int32_t id) { return std::unique_ptr<Job>(jobs.get(id)); }

    HvObject<Scheduler>* scheduler = nullptr;
};

TEST_F(PrintStartTest, AFailedStartGivesThePrinterBackAndLeavesTheJobInError) {
    page_type->with_output = false;
    const int32_t press = install_press();
    const int32_t id = queue_printable();
    tickle();
    log.expect_error_line(L"Error starting print processing : job " + std::to_wstring(id) +
                          L" : The printer's plug-in takes no pages.");
    const auto job = queued(id);
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(job->get_state(), error);
    EXPECT_EQ(job->message, L"The printer's plug-in takes no pages.");
    EXPECT_TRUE(is_free(press));
}

TEST_F(PrintStartTest, AJobWaitingToPrintPrintsOnAFreePrinterFromItsSlotOrByHand) {
    struct Case {
        const wchar_t* slot;
        const char* begin;
    };
    const Case cases[] = {
        {L"Manual", "BeginJob Manual"}, {L"Tray2", "BeginJob Tray2"}, {L"", "BeginJob Tray1"}};
    const int32_t press = install_press();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.slot)));
        const int32_t id = queue_printable([&](Job& j) { j.settings.set_input_slot(c.slot); });
        tickle();
        ASSERT_TRUE(wait_for_job_to_leave());
        EXPECT_EQ(queued(id), nullptr);
        EXPECT_TRUE(is_free(press));
        const std::vector<std::string> expected = {c.begin, "OutputPage 1", "EndJob"};
        EXPECT_EQ(press_calls(), expected);
        page_type->made.back()->calls.clear();
    }
}

// A press that takes a job to print it later: its pages count on the press
// once, when it reports them printed, not also as the pipeline gives the
// press back.
TEST_F(PrintStartTest, APressThatPrintsLaterCountsEachPageOnce) {
    const int32_t press = install_press();
    page_type->made.back()->answer("EndJob", {IHvPageOutput::output_pending});
    const int32_t id = queue_printable([this](Job& j) {
        j.add_file(page_file(j.id, 2), {});
        j.page_count = 2;
    });
    tickle();
    const auto state = [&] {
        const auto job = queued(id);
        return job ? job->get_state() : none;
    };
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (state() != sent_to_printer && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(state(), sent_to_printer);
    const auto count = [&] {
        return std::unique_ptr<Printer>(printers.get_copy(press))->get_print_count();
    };
    EXPECT_EQ(count(), 0) << "not printed yet";

    page_type->made.back()->job_status = 3;
    tickle();
    ASSERT_TRUE(wait_for_job_to_leave());
    EXPECT_EQ(count(), 2);
}

TEST_F(PrintStartTest, WithoutAFreePrinterNothingStarts) {
    const int32_t press = install_press();
    Printer* held = printers.checkout(press);
    const int32_t id = queue_printable();
    tickle();
    EXPECT_EQ(queued(id)->get_state(), waiting_to_print);
    printers.undo_checkout(press, held);
}

} // namespace
