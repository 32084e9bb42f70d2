#pragma once
// The server's core started as the server program starts it, with the
// product's plug-ins in a program folder laid out as the build lays it out:
// hot folder, PostScript input, Ghostscript, the virtual press, the colour
// engine and folders. The queue view's timer is the test's tickle.

#include "ServerParts.h"

#include "Win/platform/WinVEKLinkerImp.h"
#include "core/SchedulerLink.h"
#include "core/StartUpFixture.h"
#include "engine/Scheduler.h"
#include "foundation/SchedulerMessages.h"
#include "foundation/TextCatalogue.h"
#include "jobinput/InputList.h"
#include "jobinput/InputMethod.h"
#include "jobinput/InputMethodType.h"
#include "jobs/JobList.h"
#include "printers/Printer.h"
#include "printers/PrinterList.h"
#include "printers/PrinterTypes.h"
#include "support/CollectingSink.h"
#include "support/Eventually.h"
#include "support/FileContents.h"
#include "support/TickleScheduler.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace road_test {

namespace fs = std::filesystem;

class RoadFixture : public test_support::StartUpFixture {
protected:
    RoadFixture() {
        install_server_parts();
        // The colour engine, which the server's window services give it.
        install_vek_engine();
        // The program folder as the build lays it out.
        const fs::path built(VARONYX_PROGRAM_DIR);
        fs::copy(built / "Plugins", program / "Plugins",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        fs::copy(built / "psfs", program / "psfs", fs::copy_options::recursive);
        fs::copy(built / "VEK", program / "VEK", fs::copy_options::recursive);
        fs::copy_file(built / "stdcmd.ps", program / "stdcmd.ps");
        fs::copy(built.parent_path() / "Color", program.path().parent_path() / "Color",
                 fs::copy_options::recursive);
    }
    ~RoadFixture() override {
        core_shut_down();
        core_parts() = stand_in_core_parts();
    }

    // What the queue view's timer does: a tickle, answered once the pass ran.
    void tickle() { ASSERT_TRUE(test_support::tickle_scheduler()); }
    // A first start: no list finds its file yet, none says so, and each
    // makes its file.
    void expect_first_start_lines() {
        expect_first_start_lists();
        EXPECT_TRUE(
            std::filesystem::is_regular_file(platform::to_utf8(prefs.get_printer_list_file())));
    }
    // What an operator sets up on a new server: a hot folder and a press.
    // set_up changes the hot folder's job settings.
    void add_hot_folder_and_press(const wchar_t* press_type_name,
                                  const std::function<void(JobSettings&)>& set_up = {}) {
        InputList* inputs = get_the_input_list();
        ASSERT_NE(inputs, nullptr);
        InputMethod* hot_folder = find_input_method_type(L"Hot Folder")->create_input_method();
        if (set_up) {
            JobSettings settings = hot_folder->get_job_settings();
            set_up(settings);
            hot_folder->set_job_settings(settings);
        }
        inputs->add_input_method(hot_folder);
        inputs->set_running(true);
        inputs->save();
        PrinterType* press_type = find_printer_type(press_type_name);
        ASSERT_NE(press_type, nullptr);
        auto* press = new Printer(*press_type);
        get_the_printer_list()->add(press->get_id(), press);
        get_the_printer_list()->save();
    }
    // Drops a file into the hot folder whole, as a copy that is renamed in.
    void drop(const std::string& name, const std::string& contents) {
        test_support::write_file(program / (name + ".part"), contents);
        fs::rename(program / (name + ".part"), program / "Hot Folder" / name);
    }
    fs::path hot_folder() const { return program / "Hot Folder"; }
    // Where the virtual press of a model files its TIFF pages.
    fs::path press_output(const std::wstring& model) const {
        return program / "Press Output" / model;
    }
    // Tickles as the queue view's timer does until the folder holds the pages
    // and the queue is empty again, or the time is up.
    void wait_until_printed(const fs::path& folder, size_t pages, std::chrono::seconds limit) {
        tickle_until(
            [&] {
                return pages_in(folder).size() >= pages && get_the_job_list()->get_order().empty();
            },
            limit);
    }
    // Tickles until done answers true or the time is up; done's last answer.
    bool tickle_until(const std::function<bool()>& done, std::chrono::seconds limit) {
        return test_support::eventually(
            [&] {
                if (done())
                    return true;
                tickle();
                return false;
            },
            limit);
    }
    // What checkout gives once no other holder has the item (empty after a
    // minute): a pass of the Scheduler checks each job, and the printer of a
    // job that waits for one, out for a moment, as the operator's dialogs
    // meet it too.
    template <class Checkout>
    static auto checkout_when_free(Checkout checkout) {
        decltype(checkout()) got{};
        test_support::eventually([&] { return static_cast<bool>(got = checkout()); },
                                 std::chrono::seconds(60));
        return got;
    }
    // The only queued job's id, 0 when the queue does not hold one job.
    int32_t only_job() {
        const std::vector<int32_t> order = get_the_job_list()->get_order();
        return order.size() == 1 ? order.front() : 0;
    }
    // What state_of answers for a job that is no longer on the list.
    static constexpr JobState not_listed = -1;
    // The queued job's state, not_listed when it left the queue.
    JobState state_of(int32_t id) {
        std::unique_ptr<Job> job(get_the_job_list()->get(id));
        return job ? job->get_state() : not_listed;
    }
    // What the system log said, for a failure's message.
    std::string system_log_text() {
        std::string text;
        for (const std::wstring& line : logged_messages())
            text += platform::to_utf8(line) + "\n";
        return text;
    }
    // The jobs still queued, each as "job <id> in state <n>".
    std::vector<std::string> queued_jobs() {
        std::vector<std::string> jobs;
        for (const int32_t id : get_the_job_list()->get_order())
            if (const JobState state = state_of(id);
                state != not_listed) // a job may leave meanwhile
                jobs.push_back("job " + std::to_string(id) + " in state " + std::to_string(state));
        return jobs;
    }
    std::vector<fs::path> pages_in(const fs::path& folder) {
        std::vector<fs::path> pages;
        if (fs::exists(folder))
            for (const auto& entry : fs::directory_iterator(folder))
                if (entry.path().extension() == ".tif")
                    pages.push_back(entry.path());
        return pages;
    }
};

} // namespace road_test
