#pragma once
// What the tests of converter types, job submission and the Scheduler share:
// a program folder and registry of the test's own with the preferences on
// them, the build's English catalogue, a system log the test reads, a fixed
// clock, a job list and an input list the core's services find, the loaded
// printer type "Test Press", and the test plug-ins loaded through the loader
// with their converter types registered.

#include "core/AppObjConstructor.h"
#include "core/CoreObjects_private.h"
#include "core/HalvionPrefs.h"
#include "core/PluginRegistry.h"
#include "core/ScopedSystemLog.h"
#include "jobinput/FileToPSType.h"
#include "jobs/JobClock.h"
#include "jobs/JobList.h"
#include "jobs/PrinterTypeStub.h"
#include "jobs/SettingsTestFolders.h"
#include "support/FileContents.h"
#include "support/TempFolder.h"
#include "support/WidePath.h"
#include "support/plugins/TestPlugins.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace submission_test {

constexpr int32_t fixed_now = 1709647629;

// The input list as the core's services ask it: the input slots of the input
// methods' settings, and the JobStopped calls.
class FakeInputList : public ICoreInputList {
public:
    void load(const std::wstring&) override {}
    void add_listener(IMessageDest*) override {}
    void remove_listeners() override {}
    void save() override {}
    void clear() override {}
    int32_t largest_id() override { return 0; }
    void release_all() override {}
    std::vector<std::wstring> folders_with_feature(int32_t) override { return {}; }
    void job_stopped(int32_t input_id, int32_t job_id) override {
        if (input_id == 7)
            last_stopped = job_id;
    }
    bool get_input_slot(int32_t input_id, std::wstring& slot) override {
        const auto it = slots.find(input_id);
        if (it == slots.end())
            return false;
        slot = it->second;
        return true;
    }

    std::map<int32_t, std::wstring> slots;
    std::atomic<int32_t> last_stopped{0};
};

// The fake printer type with input slots as well.
class TestPressType : public job_test::FakePrinterType {
public:
    std::map<std::wstring, std::wstring> slot_texts;
    std::wstring get_input_slot_text(const std::wstring& slot) override {
        const auto it = slot_texts.find(slot);
        return it != slot_texts.end() ? it->second : std::wstring();
    }
};

class ScopedTestPress : public IPrinterTypeRegistry {
public:
    ScopedTestPress() { set_printer_type_registry(this); }
    ~ScopedTestPress() { set_printer_type_registry(nullptr); }
    IPrinterTypeAccess* find_printer_type(const std::wstring& name) override {
        return name == type.get_device_name() ? &type : nullptr;
    }
    void list_printer_type_names(std::vector<std::wstring>& names) override {
        names.push_back(type.get_device_name());
    }
    TestPressType type;
};

class SubmissionFixture : public ::testing::Test {
protected:
    SubmissionFixture() {
        EXPECT_TRUE(test_support::open_english_catalogue());
        prefs.initialize(nullptr);
        set_job_clock([] { return fixed_now; });
        list.load(test_support::wide(folders.program() / "jlist.dat"));
        core_state().job_list = &list;
        core_state().input_list_link.set(&inputs);
        const auto plugins = folders.program() / "Plugins";
        test_support::install_test_plugin(plugins, "text_converter");
        test_support::install_test_plugin(plugins, "submitting_input");
        std::vector<std::wstring> errors;
        EXPECT_TRUE(PluginRegistry::instance().load_plugin_files(
            RIPAppObjConstructor::instance(), test_support::wide(plugins), L"ENGLISH", errors));
        load_file_to_ps_types();
        log_lines_at_start = log.lines().size();
    }
    ~SubmissionFixture() override {
        // Jobs hold converter objects of the plug-ins' code.
        list.clear();
        unload_file_to_ps_types();
        PluginRegistry::instance().unload_all();
        core_state().job_list = nullptr;
        core_state().input_list_link.set(nullptr);
        set_job_clock({});
    }

    // A file in the program folder with those contents; its wide path.
    std::wstring make_file(const std::string& name, const std::string& contents) const {
        const auto path = folders.program() / name;
        test_support::write_file(path, contents);
        return test_support::wide(path);
    }
    // The system log's lines written since the fixture was made.
    std::vector<std::wstring> new_log_lines() {
        auto lines = log.lines();
        return {lines.begin() + static_cast<long>(log_lines_at_start), lines.end()};
    }
    // The queued jobs, a copy each.
    std::vector<std::unique_ptr<Job>> queued_jobs() {
        std::vector<std::unique_ptr<Job>> jobs;
        for (int32_t id : list.get_order())
            jobs.emplace_back(list.get(id));
        return jobs;
    }

    settings_test::SettingsTestFolders folders;
    test_support::ScopedRegistry registry;
    HalvionPrefs prefs;
    ScopedSystemLog log;
    ScopedTestPress press;
    JobList list;
    FakeInputList inputs;
    size_t log_lines_at_start = 0;
};

} // namespace submission_test
