// The tickle pass's check of a job ready for RIP or waiting for paper: a job
// goes on only when a printer of its type holds its paper (or it keeps its
// output, or feeds by hand); otherwise it waits in 28 with a message saying
// why. Run on the real printer types and printer list with the three-tray
// test press ("Tray1", "Manual", "Tray2"; Plain and Commercial; Letter and A4).

#include "printers/PrinterFixture.h"

#include "core/CoreObjects.h"
#include "core/CoreObjects_private.h"
#include "core/PrinterListAccess.h"
#include "core/SchedulerLink.h"
#include "engine/Scheduler.h"
#include "foundation/SchedulerMessages.h"
#include "foundation/TextCatalogue.h"
#include "jobs/Job.h"
#include "jobs/JobList.h"
#include "printers/PrinterList.h"
#include "support/CollectingSink.h"
#include "support/TickleScheduler.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using namespace job_state;
using printer_test::PrinterFixture;
using test_support::CollectingSink;

class PrinterCheckTest : public PrinterFixture {
protected:
    PrinterCheckTest() {
        // The test press with its paper sizes, for the best-media tolerance.
        unload_printer_types();
        write_ppd("TestPress.ppd", std::string(printer_test::three_tray_ppd) +
                                       "*PaperDimension Letter/Letter: \"612 792\"\n"
                                       "*PaperDimension A4/A4: \"595 842\"\n");
        load_types();
        jobs.load(test_support::wide(program.path() / "jlist.dat"));
        log.expect_new_list_file(test_support::wide(program.path() / "jlist.dat"));
        core_state().job_list = &jobs;
        core_state().printer_list = &printers;
        set_printer_list_access(&printers);
        // The check alone: no RIP pipeline starts for the jobs it lets on.
        set_ripping_switch(false);
        scheduler = new HvObject<Scheduler>();
        scheduler->create_queue({});
        EXPECT_TRUE(scheduler->start().started);
    }
    ~PrinterCheckTest() override {
        EXPECT_TRUE(scheduler->stop());
        scheduler->Release();
        set_ripping_switch(true);
        set_printer_list_access(nullptr);
        core_state().printer_list = nullptr;
        core_state().job_list = nullptr;
        jobs.clear();
        printers.clear();
    }

    // A press of the test type, each slot as the PPD's defaults (Plain,
    // Letter) unless set_up changes it.
    void install_press(const std::function<void(Printer&)>& set_up = {}) {
        auto* printer = new Printer(*type);
        if (set_up)
            set_up(*printer);
        printers.add(printer->get_id(), printer);
    }
    // A job of the test type in state, Plain Letter unless set_up changes it.
    int32_t queue(JobState state, const std::function<void(Job&)>& set_up = {}) {
        auto job = std::make_unique<Job>(JobSettings(), 0, Job::source_other, L"/proofs/job.ps");
        job->id = ++last_id;
        job->settings.printer_type_name = L"Test Press";
        job->settings.media_type = L"Plain";
        job->settings.page_size = L"Letter";
        job->set_state(state);
        if (set_up)
            set_up(*job);
        const int32_t id = job->id;
        jobs.add_and_save(std::move(job));
        return id;
    }
    void tickle() { ASSERT_TRUE(test_support::tickle_scheduler()); }
    std::unique_ptr<Job> queued(int32_t id) { return std::unique_ptr<Job>(jobs.get(id)); }

    JobList jobs;
    PrinterList printers;
    HvObject<Scheduler>* scheduler = nullptr;
    int32_t last_id = 0;
};

TEST_F(PrinterCheckTest, AJobGoesOnOnlyWhenAPrinterOfItsTypeHoldsItsPaper) {
    install_press([](Printer& p) { p.set_slot_page_size(L"Tray2", L"A4"); });
    struct Case {
        const char* name;
        std::function<void(Job&)> set_up;
        JobState after;
        std::wstring message;
    };
    const std::wstring waits_for_paper = format_text2(886, L"Commercial", L"A4");
    const Case cases[] = {
        {"its paper in a tray", {}, waiting_to_rip, L""},
        {"the size in a tray", [](Job& j) { j.settings.page_size = L"A4"; }, waiting_to_rip, L""},
        {"no tray holds the media",
         [](Job& j) {
             j.settings.media_type = L"Commercial";
             j.settings.page_size = L"A4";
         },
         waiting_for_paper, waits_for_paper},
        {"its output is kept",
         [](Job& j) {
             j.settings.media_type = L"Commercial";
             j.settings.rip_only = true;
         },
         waiting_to_rip, L""},
        {"fed by hand",
         [](Job& j) {
             j.settings.media_type = L"Commercial";
             j.settings.set_input_slot(L"Manual");
         },
         waiting_to_rip, L""},
        {"a custom size fits every printer of the type",
         [](Job& j) {
             j.settings.media_type = L"Plain";
             j.settings.page_size = L"Custom20.00x30.00";
         },
         waiting_to_rip, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t id = queue(waiting_to_rip, c.set_up);
        tickle();
        const auto job = queued(id);
        EXPECT_EQ(job->get_state(), c.after);
        EXPECT_EQ(job->message, c.message);
        EXPECT_EQ(job->message_flag, !c.message.empty());
    }
}

TEST_F(PrinterCheckTest, AWaitingJobSaysWhyAndGoesOnWhenThePaperIsLoaded) {
    const int32_t id = queue(waiting_to_rip, [](Job& j) { j.settings.media_type = L"Commercial"; });
    tickle();
    EXPECT_EQ(queued(id)->get_state(), waiting_for_paper);
    EXPECT_EQ(queued(id)->message, format_text1(887, L"Test Press"));

    install_press();
    tickle();
    EXPECT_EQ(queued(id)->get_state(), waiting_for_paper);
    EXPECT_EQ(queued(id)->message, format_text2(886, L"Commercial", L"Letter"));

    printers.clear();
    install_press([](Printer& p) { p.set_slot_media_type(L"Tray1", L"Commercial"); });
    tickle();
    EXPECT_EQ(queued(id)->get_state(), waiting_to_rip);
    EXPECT_EQ(queued(id)->message, L"");
    EXPECT_FALSE(queued(id)->message_flag);
}

TEST_F(PrinterCheckTest, ANamedSlotGivesTheJobThePaperLoadedInIt) {
    install_press([](Printer& p) { p.set_slot_media_type(L"Tray2", L"Commercial"); });
    const int32_t id = queue(waiting_to_rip, [](Job& j) { j.settings.set_input_slot(L"Tray2"); });
    tickle();
    const auto job = queued(id);
    EXPECT_EQ(job->get_state(), waiting_to_rip);
    EXPECT_EQ(job->settings.media_type, L"Commercial");
    ASSERT_FALSE(job->notes.empty());
    EXPECT_EQ(job->notes.front(), format_text2(892, L"Plain", L"Commercial"));

    // A named slot loaded with another page size does not print the job: the
    // tray that holds its media and size does, else the job waits.
    printers.clear();
    install_press([](Printer& p) { p.set_slot_page_size(L"Tray1", L"A4"); });
    const int32_t moved =
        queue(waiting_to_rip, [](Job& j) { j.settings.set_input_slot(L"Tray1"); });
    tickle();
    const auto moved_job = queued(moved);
    EXPECT_EQ(moved_job->get_state(), waiting_to_rip);
    EXPECT_EQ(moved_job->settings.input_slot, L"Tray2");
    ASSERT_FALSE(moved_job->notes.empty());
    IPrinterTypeAccess* type = moved_job->settings.get_printer_type();
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(moved_job->notes.front(),
              format_text4(889, type->get_input_slot_text(L"Tray1"),
                           type->get_media_type_text(L"Plain"), type->get_page_size_text(L"Letter"),
                           type->get_input_slot_text(L"Tray2")));
    printers.clear();
    install_press([](Printer& p) {
        for (const wchar_t* slot : {L"Tray1", L"Tray2"})
            p.set_slot_page_size(slot, L"A4");
    });
    const int32_t unfed =
        queue(waiting_to_rip, [](Job& j) { j.settings.set_input_slot(L"Tray1"); });
    tickle();
    EXPECT_EQ(queued(unfed)->get_state(), waiting_for_paper);
    EXPECT_EQ(queued(unfed)->settings.input_slot, L"Tray1");

    // No printer of the type: the named slot cannot be checked.
    printers.clear();
    const int32_t waiting =
        queue(waiting_to_rip, [](Job& j) { j.settings.set_input_slot(L"Tray1"); });
    tickle();
    EXPECT_EQ(queued(waiting)->get_state(), waiting_for_paper);
}

TEST_F(PrinterCheckTest, WithBestMediaASlotUpToFivePointsSmallerFits) {
    struct Case {
        const wchar_t* slot_size;
        JobState after;
    };
    const Case cases[] = {
        {L"Custom8.45x11.00", waiting_to_rip},    // 0.05 inch narrower
        {L"Custom8.43x11.00", waiting_for_paper}, // 0.07 inch narrower
    };
    prefs.set_use_best_media(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.slot_size)));
        printers.clear();
        install_press([&](Printer& p) {
            for (const wchar_t* slot : {L"Tray1", L"Tray2"})
                p.set_slot_page_size(slot, c.slot_size);
        });
        const int32_t id = queue(waiting_to_rip);
        tickle();
        EXPECT_EQ(queued(id)->get_state(), c.after);
    }
    // Without it the slot's size must be the job's.
    prefs.set_use_best_media(false);
    const int32_t id = queue(waiting_to_rip);
    tickle();
    EXPECT_EQ(queued(id)->get_state(), waiting_for_paper);
}

} // namespace
