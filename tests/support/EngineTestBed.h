#pragma once
// What the job engine's tests share: the core's job list, system log, clock
// and preferences on folders of the test's own (EngineFixture), a pipeline
// run to its end with a time limit (PipelineRun), and an input type whose
// source stage the test makes (ScriptedRIPType). With ScriptedStage (emit,
// fail, block, progress), CollectingSink (every destination the engine
// reports to) and FakePrinter / FakePrinterList (the printer plug-in's
// answers from a table), that is the bed every engine test is built on.

#include "core/CoreObjects_private.h"
#include "core/HalvionPrefs.h"
#include "core/RIPType.h"
#include "core/RIPTypeRegistry.h"
#include "core/ScopedSystemLog.h"
#include "engine/IPipeLine.h"
#include "engine/StdPipeLine.h"
#include "foundation/HvObject.h"
#include "foundation/StageMessages.h"
#include "foundation/Thread.h"
#include "jobs/Job.h"
#include "jobs/JobClock.h"
#include "jobs/JobList.h"
#include "jobs/SettingsTestFolders.h"
#include "platform/Unicode.h"
#include "support/CollectingJobLog.h"
#include "support/CollectingSink.h"
#include "support/LogFixture.h"
#include "support/ScriptedStage.h"
#include "support/TempFolder.h"
#include "support/WidePath.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace test_support {

constexpr int32_t engine_fixed_now = 1709647629;

// The core's job list (empty, its file in the test's program folder), a
// system log the test reads, the build's English catalogue, a fixed job
// clock, and the preferences with their working folders made.
class EngineFixture : public ::testing::Test {
protected:
    EngineFixture() {
        EXPECT_TRUE(open_english_catalogue());
        prefs.initialize(nullptr);
        for (const std::wstring& folder :
             {prefs.get_saved_jobs_folder(), prefs.get_temp_files_folder()})
            std::filesystem::create_directories(std::filesystem::path(platform_path(folder)));
        set_job_clock([] { return engine_fixed_now; });
        list.load(wide(folders.program() / "jlist.dat"));
        core_state().job_list = &list;
        log_lines_at_start = log.lines().size();
    }
    ~EngineFixture() override {
        // A pipeline's thread may hold its last reference past its
        // DoneMessage, and check its job in as that goes: the list stays
        // until every thread has ended.
        EXPECT_TRUE(Thread::join_all(std::chrono::seconds(60)))
            << "a thread of the test still runs";
        list.clear();
        core_state().job_list = nullptr;
        set_job_clock({});
    }

    // A job of id in state, queued and checked out; the check-out is the
    // caller's.
    JobCheckout checked_out_job(int32_t id, JobState state = job_state::new_job) {
        auto job = std::make_unique<Job>(JobSettings(), 0, Job::source_other, L"/in/job.ps");
        job->id = id;
        job->set_state(state);
        return list.add_and_checkout(std::move(job));
    }
    // A copy of the queued job, or null once it has left the queue.
    std::unique_ptr<Job> queued(int32_t id) { return std::unique_ptr<Job>(list.get(id)); }
    // The system log's lines written since the fixture was made, each as
    // "message<tab>flag".
    std::vector<std::wstring> new_log_lines() {
        auto lines = log.lines();
        return {lines.begin() + static_cast<long>(log_lines_at_start), lines.end()};
    }

    static std::string platform_path(const std::wstring& path) { return platform::to_utf8(path); }

    settings_test::SettingsTestFolders folders;
    ScopedRegistry registry;
    HalvionPrefs prefs;
    ScopedSystemLog log;
    CollectingJobLog job_log;
    JobList list;
    size_t log_lines_at_start = 0;
};

// A pipeline's report destination, and the wait for its DoneMessage.
class PipelineRun {
public:
    InterfacePtr<IMessageDest> destination() const {
        return InterfacePtr<IMessageDest>(static_cast<IMessageDest*>(reports_.get()));
    }
    CollectingSink& reports() const { return *reports_.get(); }

    // Starts pipeline with the usual queue sizes and this run's destination.
    bool start(IPipeLine& pipeline, bool complete = true) const {
        return pipeline.start(destination(), StdPipeLine::input_capacity, 50, {}, complete);
    }
    // Waits for the pipeline's DoneMessage; false when it has not ended
    // within limit_ms.
    bool wait_for_end(uint32_t limit_ms = CollectingSink::default_limit_ms) const {
        return reports_->wait_for<DoneMessage>(limit_ms) != nullptr;
    }
    // Both: the pipeline started and ended in time.
    bool run_to_end(IPipeLine& pipeline, bool complete = true,
                    uint32_t limit_ms = CollectingSink::default_limit_ms) const {
        return start(pipeline, complete) && wait_for_end(limit_ms);
    }

private:
    InterfacePtr<HvObject<CollectingSink>> reports_{new HvObject<CollectingSink>(), false};
};

// An input type registered under its name while it lives, whose source stage
// is the one make_source makes; it counts the stages given back to it.
class ScriptedRIPType : public RIPType {
public:
    using MakeSource = std::function<InterfacePtr<IPoG>()>;

    ScriptedRIPType(std::wstring name, MakeSource make_source)
        : RIPType(name, L"scripted"), make_source_(std::move(make_source)) {
        register_rip_type(name, this);
    }

    void get_file_types(std::vector<int32_t>& types) override { types.clear(); }
    void get_extensions(std::vector<std::wstring>& extensions) override { extensions.clear(); }
    RIPTypeMatch identify(const uint8_t*, int32_t, const std::wstring&) override { return {}; }
    InterfacePtr<IHvRIPData> create_rip_data() override { return {}; }
    InterfacePtr<IPoG> create_pipeline(InterfacePtr<IHvJobInfo>,
                                       InterfacePtr<IHvRIPData>) override {
        return make_source_();
    }
    void source_done(InterfacePtr<IPoG> stage) override {
        ++sources_given_back;
        RIPType::source_done(std::move(stage));
    }

    std::atomic<int32_t> sources_given_back{0};

private:
    MakeSource make_source_;
};

} // namespace test_support
