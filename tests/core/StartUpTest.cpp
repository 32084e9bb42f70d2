/*
 * Checks the order in which the core starts and stops, and what is left after a failure on the
 * way. A test sets up recording parts, plug-ins or preferences, then runs start and
 * core_shut_down, and compares the recorded calls, the core's global objects and the log with what
 * must be there. The calls pile up over both phases, so a test that looks at shut-down alone
 * clears them in between. The last tests hold shut-down up with a scheduler or thread that has not
 * ended, to show that nothing still in use is freed.
 */
#include "core/StartUpFixture.h"

#include "StreamQueue.h"

#include "core/CoreStartUp.h"
#include "core/HvSendData.h"
#include "core/PluginRegistry.h"
#include "foundation/IRunnable.h"
#include "foundation/TextCatalogue.h"
#include "foundation/Thread.h"
#include "platform/Unicode.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <latch>
#include <thread>

namespace {

using test_support::StartUpFixture;
using Calls = std::vector<std::string>;

// What the core does with each part, start-up then shut-down.
const Calls start_up_calls = {
    "types.load_file_to_ps",
    "types.load_input_method",
    "types.create_builtin",
    "types.input_method_names",
    "types.find_rip_type",
    "printer_types.load RedoRudar",
    "printer_list.make",
    "printer_list.load",
    "printer_list.reset_printers",
    "printer_list.add_listener",
    "ps_environment.create",
    "ps_environment.attach",
    "job_log.make",
    "job_log.load",
    "job_log.add_message_dest",
    "job_list.make",
    "job_list.load",
    "job_list.add_listener",
    "input_list.make",
    "input_list.load",
    "input_list.add_listener",
    "scheduler.make",
    "scheduler.create_queue",
    "scheduler.start",
};
// The scheduler stops before any list is saved. Each list is saved before it is cleared, as a save
// after that would store an empty list, and the deletes begin only once all four lists are
// emptied. The types' unloading comes last.
const Calls shut_down_calls = {
    "input_list.release_all",
    "scheduler.stop",
    "scheduler.destroyed",
    "ps_environment.destroy",
    "printer_list.reset_printers",
    "printer_list.remove_listeners",
    "printer_list.save",
    "printer_list.clear",
    "input_list.remove_listeners",
    "input_list.save",
    "input_list.clear",
    "job_log.save",
    "job_log.clear_jobs",
    "job_list.remove_listeners",
    "job_list.save",
    "job_list.clear",
    "printer_list.delete",
    "input_list.delete",
    "job_list.delete",
    "job_log.delete",
    "printer_types.unload",
    "types.unload_input_method",
    "types.unload_file_to_ps",
};

Calls joined(Calls a, const Calls& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

using StartUpTest = StartUpFixture;

TEST_F(StartUpTest, TheCoreStartsAndStopsInItsOrder) {
    auto& parts = record_parts();
    install("every_type");
    ASSERT_EQ(start(), L"");
    EXPECT_EQ(parts.calls, start_up_calls);
    EXPECT_TRUE(has_system_log());
    EXPECT_NE(get_job_list(), nullptr);
    EXPECT_NE(get_hvf_type(), nullptr);
    EXPECT_EQ(get_postscript_type(), nullptr);
    EXPECT_EQ(get_pipeline_queue_capacity(), 40);
    EXPECT_EQ(std::filesystem::current_path(), program.path());

    core_shut_down();
    // The calls were not cleared after start-up, so both sequences are expected here, one after
    // the other.
    EXPECT_EQ(parts.calls, joined(start_up_calls, shut_down_calls));
    EXPECT_FALSE(has_system_log());
    EXPECT_EQ(get_job_log(), nullptr);
    EXPECT_EQ(get_job_list(), nullptr);
    EXPECT_FALSE(use_input_list([](ICoreInputList&) {}));
    EXPECT_EQ(get_printer_list(false), nullptr);
    EXPECT_EQ(get_hvf_type(), nullptr);
    EXPECT_EQ(PluginRegistry::instance().library_count(), 0u);
    EXPECT_EQ(logged_messages(),
              (std::vector<std::wstring>{L"Starting up", L"Startup complete: queue size = 40.",
                                         L"Shutting down", L"Shutdown complete"}));
}

TEST_F(StartUpTest, TheStandInsStartAndStopWithTheTestPlugins) {
    install("every_type");
    install("failing_load");
    prefs.initialize(nullptr);
    // Committed before the start, which must pick it up: 12 replaces the 40 seen in the test
    // above, both as the capacity and in the log.
    prefs.set_queue_items(12);
    prefs.commit();
    ASSERT_EQ(start(), L"");
    EXPECT_NE(get_job_log(), nullptr);
    EXPECT_EQ(get_pipeline_queue_capacity(), 12);
    core_shut_down();
    const auto lines = logged();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].message, L"Starting up");
    // A plug-in that failed is reported as information and start-up goes on.
    EXPECT_EQ(lines[1].message,
              format_text2(0x7000a, L"failing_load", L"The press licence is missing."));
    EXPECT_FALSE(lines[1].is_error);
    EXPECT_EQ(lines[2].message, L"Startup complete: queue size = 12.");
    EXPECT_EQ(lines[3].message, L"Shutting down");
    EXPECT_EQ(lines[4].message, L"Shutdown complete");
    // The user interface heard of the first line only: its listener is gone
    // before shut-down logs.
    EXPECT_TRUE(window.wait_for(3));
}

TEST_F(StartUpTest, EachFailingStepStopsStartUpWithItsOwnText) {
    struct Case {
        const char* name;
        std::vector<const char*> plugins;
        void (*setup)(test_support::RecordingParts&);
        uint32_t text;
    };
    // Two of the texts have two causes each: 193 covers no plug-in and one that failed to load,
    // 197 a missing interpreter object and an object of the wrong kind.
    const Case cases[] = {
        {"no plug-in", {}, nullptr, 193},
        {"only a plug-in that fails", {"failing_load"}, nullptr, 193},
        {"a spooler without the PostScript type",
         {"every_type"},
         [](test_support::RecordingParts& p) {
             p.input_method_types = {{L"Folder", 0}, {L"Spooler", 1}};
         },
         194},
        {"no PostScript environment",
         {"every_type"},
         [](test_support::RecordingParts& p) { p.ps_environment_created = false; },
         195},
        {"no interpreter registered", {"empty"}, nullptr, 196},
        {"no interpreter object", {"no_interpreter"}, nullptr, 197},
        {"an object that is no interpreter", {"faceless_interpreter"}, nullptr, 197},
        {"the interpreter refuses its host objects",
         {"every_type"},
         [](test_support::RecordingParts& p) { p.ps_environment_attached = false; },
         198},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(program / "Plugins");
        // The checks below read the whole log file, so the last case's lines must go for front()
        // to be this case's first line.
        std::filesystem::remove(program / "Configuration" / "slog.txt");
        // Replaces the former recording parts, so one case's setup does not reach the next.
        auto& parts = record_parts();
        for (const char* plugin : c.plugins)
            install(plugin);
        if (c.setup)
            c.setup(parts);
        EXPECT_EQ(start(), get_text(c.text));
        // start returns an empty string on success, so an empty text would hide a start that did
        // not fail.
        EXPECT_NE(get_text(c.text), L"");
        core_shut_down();
        const auto messages = logged_messages();
        ASSERT_GE(messages.size(), 3u);
        EXPECT_EQ(messages.front(), L"Starting up");
        EXPECT_EQ(messages[messages.size() - 2], L"Shutting down");
        EXPECT_EQ(messages.back(), L"Shutdown complete");
        EXPECT_EQ(PluginRegistry::instance().library_count(), 0u);
        // The parts go only after shut-down has finished calling them.
        recording.reset();
    }
}

TEST_F(StartUpTest, AFolderInputMethodNeedsNoPostScriptType) {
    auto& parts = record_parts();
    parts.input_method_types = {{L"Folder", 0}};
    install("every_type");
    EXPECT_EQ(start(), L"");
    // The spooler that stopped start-up with text 194 above is accepted once the PostScript type
    // exists. The new settings count from the second start on.
    parts.input_method_types = {{L"Spooler", 2}};
    parts.has_postscript_type = true;
    core_shut_down();
    EXPECT_EQ(start(), L"");
    EXPECT_NE(get_postscript_type(), nullptr);
}

TEST_F(StartUpTest, ASystemLogThatCannotBeMadeStopsStartUpWithText192) {
    prefs.initialize(nullptr);
    // A folder in the log file's place keeps the file from being opened. The fixture's destructor
    // meets the same folder and takes the exception as nothing logged.
    std::filesystem::create_directories(platform::to_utf8(prefs.get_system_log_file()));
    EXPECT_EQ(start(), get_text(192));
    EXPECT_FALSE(has_system_log());
    core_shut_down();
}

TEST_F(StartUpTest, ShutDownAfterAFailedStartTakesDownOnlyWhatExists) {
    auto& parts = record_parts();
    parts.ps_environment_created = false;
    install("every_type");
    EXPECT_EQ(start(), get_text(195));
    // Start-up ended at the PostScript environment, before the job log, job list, input list and
    // scheduler were made, so none of them may appear in the calls that follow.
    parts.calls.clear();
    core_shut_down();
    EXPECT_EQ(parts.calls,
              (Calls{"ps_environment.destroy", "printer_list.reset_printers",
                     "printer_list.remove_listeners", "printer_list.save", "printer_list.clear",
                     "printer_list.delete", "printer_types.unload", "types.unload_input_method",
                     "types.unload_file_to_ps"}));
    EXPECT_EQ(PluginRegistry::instance().library_count(), 0u);
    EXPECT_EQ(logged_messages().back(), L"Shutdown complete");
}

// Each key ends two above the larger of its stored key and the list's largest id. For jobs 57
// beats 9 and gives 59; for inputs 79 beats 3 and gives 81; the print list has largest id 0 and
// gives 2.
TEST_F(StartUpTest, TheIdCountersRiseAboveTheLargestIdsOfTheLists) {
    auto& parts = record_parts();
    parts.job_list_largest_id = 57;
    parts.input_list_largest_id = 3;
    parts.printer_list_largest_id = 0;
    install("every_type");
    prefs.initialize(nullptr);
    prefs.set_job_list_key(9);    // counter 10
    prefs.set_input_list_key(79); // counter 80
    ASSERT_EQ(start(), L"");
    EXPECT_EQ(prefs.get_job_list_key(), 59);
    EXPECT_EQ(prefs.get_input_list_key(), 81);
    EXPECT_EQ(prefs.get_print_list_key(), 2);
}

TEST_F(StartUpTest, TheRippingSwitchIsStoredAtShutDownAndReadAtTheNextStart) {
    record_parts();
    install("every_type");
    ASSERT_EQ(start(), L"");
    EXPECT_TRUE(get_ripping_switch());
    set_ripping_switch(false);
    core_shut_down();
    EXPECT_FALSE(prefs.get_ripping_flag());
    // The opposite value is put in memory, so the false found after the start can only have come
    // from the preferences.
    set_ripping_switch(true);
    ASSERT_EQ(start(), L"");
    EXPECT_FALSE(get_ripping_switch());
}

TEST_F(StartUpTest, ASchedulerThatDoesNotStopLeavesWhatItMayUse) {
    auto& parts = record_parts();
    parts.scheduler_stops = false;
    install("every_type");
    ASSERT_EQ(start(), L"");
    parts.calls.clear();
    core_shut_down();
    // The lists are saved, but neither emptied nor deleted, and nothing is unloaded.
    EXPECT_EQ(parts.calls, (Calls{"input_list.release_all", "scheduler.stop", "scheduler.destroyed",
                                  "printer_list.remove_listeners", "printer_list.save",
                                  "input_list.remove_listeners", "input_list.save", "job_log.save",
                                  "job_list.remove_listeners", "job_list.save"}));
    EXPECT_NE(get_job_list(), nullptr);
    EXPECT_NE(get_job_log(), nullptr);
    EXPECT_TRUE(has_system_log());
    EXPECT_EQ(PluginRegistry::instance().library_count(), 1u);
    // Reading through logged also marks the error line as looked at; otherwise the fixture's
    // destructor would report it as a failure.
    const auto lines = logged();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_TRUE(lines[lines.size() - 2].is_error);
    EXPECT_NE(lines[lines.size() - 2].message.find(L"60000 ms"), std::wstring::npos);
    EXPECT_EQ(lines.back().message, L"Shutdown complete");
    EXPECT_TRUE(core_left_threads_running())
        << "the program must not return from main over the thread";

    // Once the thread is gone, a second shut-down frees the rest.
    parts.calls.clear();
    parts.scheduler_stops = true;
    core_shut_down();
    EXPECT_FALSE(core_left_threads_running());
    EXPECT_EQ(get_job_list(), nullptr);
    EXPECT_FALSE(has_system_log());
    EXPECT_EQ(PluginRegistry::instance().library_count(), 0u);
}

// A thread of the core's that the process keeps no reference to.
class LateThread final : public IRunnable {
public:
    explicit LateThread(std::function<void()> body) : body_(std::move(body)) {}
    void* QueryInterface(const char* const&) override { return nullptr; }
    // Counting references does nothing because the object lives on the test's stack. The thread
    // must therefore have ended before the test returns.
    void AddRef() override {}
    void Release() override {}
    uint32_t get_id() override { return 0; }
    void set_id(uint32_t) override {}
    void run() override { body_(); }

private:
    std::function<void()> body_;
};

// A thread still running once the Scheduler has stopped (a stage finishing
// its stop) is joined before anything it may reach is freed: while it runs
// past the limit, shut-down leaves everything in place as for a Scheduler
// that does not stop, and once it has ended a second shut-down frees it all.
TEST_F(StartUpTest, ShutDownFreesNothingWhileAThreadOfTheCoreStillRuns) {
    record_parts();
    install("every_type");
    ASSERT_EQ(start(), L"");
    std::latch release(1);
    std::atomic<bool> list_there_at_its_end{false};
    LateThread late([&] {
        release.wait();
        list_there_at_its_end = get_job_list() != nullptr;
    });
    // Declared after late and the latch, so it is destroyed before them, even when an assertion
    // leaves the test early. It lets the thread go and joins it while what the thread uses still
    // exists. A latch may not be counted below zero, hence the look at whether it is already open.
    struct Released {
        std::latch& latch;
        ~Released() {
            if (latch.try_wait() == false)
                latch.count_down();
            Thread::join_all(std::chrono::seconds(60));
        }
    } released{release};
    ASSERT_TRUE(Thread::start(&late).started);

    // The thread waits at the latch until it is released further down, so shut-down is bound to
    // use up these 50 ms, and the error line names that number.
    set_thread_end_limit(std::chrono::milliseconds(50));
    core_shut_down();
    set_thread_end_limit(std::chrono::milliseconds(0));
    expect_error_lines({L"A pipeline's thread did not end within 50 ms; the job, printer and input "
                        L"lists, the logs "
                        L"and the plug-ins stay in memory."});
    EXPECT_TRUE(core_left_threads_running());
    EXPECT_NE(get_job_list(), nullptr);
    EXPECT_TRUE(has_system_log());
    EXPECT_EQ(PluginRegistry::instance().library_count(), 1u);

    // From here the thread can end. It looks for the job list as its last act, which shows whether
    // the first shut-down left the list in place.
    release.count_down();
    core_shut_down();
    EXPECT_TRUE(list_there_at_its_end);
    EXPECT_FALSE(core_left_threads_running());
    EXPECT_EQ(get_job_list(), nullptr);
    EXPECT_FALSE(has_system_log());
    EXPECT_EQ(PluginRegistry::instance().library_count(), 0u);
}

// A streamed job's stage still handling its stop while the core goes down
// (its pipeline outlived the Scheduler): the input list it tells about the
// stopped job is deleted only after that call has ended, and a thread still
// writing lines never writes into a deleted system log. Under the sanitizers
// a list or log freed too early is a use after free or a race.
TEST_F(StartUpTest, ShutDownWaitsForThreadsStillCallingTheInputListAndTheLog) {
    auto& parts = record_parts();
    // in_call says that the stage is inside on_job_stopped; list_cleared keeps it there until
    // shut-down clears the input list. The call therefore ends between the clear and the delete,
    // and the delete has to wait for it. A shut-down that waited for the stage before clearing the
    // list would wait for a thread that is waiting for it.
    std::latch in_call(1), list_cleared(1);
    std::atomic<bool> call_ended{false};
    bool ended_before_delete = false;
    parts.on_job_stopped = [&](int32_t) {
        in_call.count_down();
        list_cleared.wait();
        log_info_line(L"Stopped late");
        call_ended = true;
    };
    parts.on_input_list_clear = [&] { list_cleared.count_down(); };
    parts.on_input_list_delete = [&] { ended_before_delete = call_ended; };
    install("every_type");
    ASSERT_EQ(start(), L"");

    // This destination hides the fixture's member of the same name for the rest of the test.
    test_support::StreamQueue source, destination, aux;
    auto* stream = new HvObject<HvSendData>();
    stream->set_job(41, 7, L"/spool/job.ps");
    ASSERT_TRUE(stream->start(destination.dest(), source.source(), aux.dest()).started);
    // The stop makes the stage call on_job_stopped. Shut-down begins only after that call is known
    // to be under way.
    source.put(new StopMessage(1));
    in_call.wait();
    std::thread writer([] {
        // The log may go between this check and the write, so log_info_line has to cope with a log
        // that has just been removed. The loop ends only when the log is gone, so the join below
        // would hang if shut-down left it in place.
        while (has_system_log())
            log_info_line(L"Still writing");
    });
    core_shut_down();
    writer.join();

    EXPECT_EQ(test_support::letter(destination.next().get()), '.') << "the stage ended";
    stream->Release();
    EXPECT_TRUE(ended_before_delete);
    EXPECT_FALSE(has_system_log());
}

} // namespace
