// The hot-folder plug-in as the server loads it, with a job submission of the
// test's own that records what the plug-in submits (and refuses what it is
// told to), and a system log whose lines the test waits for.

#include "HotFolderSettings.h"
#include "HotFolderWatcher.h"

#include "Win/platform/WinMessageQueueDest.h"
#include "core/AppObjConstructor.h"
#include "core/CoreLog.h"
#include "core/PluginRegistry.h"
#include "core/contract/IHvInputMethod.h"
#include "core/contract/IHvJobSourceSubmission.h"
#include "core/contract/IHvJobSubmission.h"
#include "foundation/HvObject.h"
#include "foundation/MemArchive.h"
#include "foundation/SystemLog.h"
#include "jobinput/InputMethodType.h"
#include "support/CollectingUiReceiver.h"
#include "support/FileContents.h"
#include "support/ProgramFolder.h"
#include "support/TempFolder.h"
#include "support/plugins/TestPlugins.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <latch>
#include <mutex>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using test_support::read_file;
using test_support::wide;
using test_support::write_file;

struct Submitted {
    std::wstring path;
    bool delete_after_use;
    std::wstring document;
    // Whether the dropped file was still in the hot folder while its job was
    // being queued: a server killed then takes it again at its next start.
    bool still_dropped;
    // The source's identity as the plug-in gave it, and the dropped file's
    // own (its inode change time too) while it was being queued.
    HvFileIdentity source, dropped;
};

int64_t nanoseconds(const timespec& time) {
    return int64_t(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

class RecordingSubmission : public IHvJobSubmission, public IHvJobSourceSubmission {
public:
    RecordingSubmission(std::wstring spool, fs::path hot_folder)
        : spool_(std::move(spool)), hot_folder_(std::move(hot_folder)) {}
    void* find_interface(const char* const& name) {
        if (is_unknown_interface(name) || names_interface(name, IHvJobSubmission::interface_name))
            return static_cast<IHvJobSubmission*>(this);
        if (names_interface(name, IHvJobSourceSubmission::interface_name))
            return static_cast<IHvJobSourceSubmission*>(this);
        return nullptr;
    }
    int32_t GetJobListKey() override { return ++ids_; }
    const wchar_t* GetSpoolFolder() override { return spool_.c_str(); }
    void Reserved1(int32_t, int32_t) override {}
    // Refuses documents whose names begin with "refused", answering 0 as
    // the server does; holds the first submission while hold_first is set.
    void SubmitFile(int32_t* job_id, const wchar_t* path, bool delete_after_use,
                    const wchar_t* document, bool keep_job_name) override {
        SubmitSourceFile(job_id, path, delete_after_use, document, keep_job_name, nullptr);
    }
    void SubmitSourceFile(int32_t* job_id, const wchar_t* path, bool delete_after_use,
                          const wchar_t* document, bool, const HvFileIdentity* source) override {
        if (hold_first.exchange(false)) {
            held.count_down();
            release.wait();
        }
        std::lock_guard lock(mutex_);
        const int32_t id = ++ids_;
        *job_id = std::wstring(document).rfind(L"refused", 0) == 0 ? 0 : id;
        struct stat st {};
        HvFileIdentity dropped;
        if (lstat((hot_folder_ / fs::path(document)).c_str(), &st) == 0)
            dropped = {st.st_dev, st.st_ino, st.st_size, nanoseconds(st.st_mtim),
                       nanoseconds(st.st_ctim)};
        submitted_.push_back({path, delete_after_use, document,
                              fs::exists(hot_folder_ / fs::path(document)),
                              source != nullptr ? *source : HvFileIdentity{}, dropped});
        changed_.notify_all();
    }

    std::atomic<bool> hold_first{false};
    std::latch held{1}, release{1};
    IHvSendData* SubmitStream(int32_t*, int32_t, const wchar_t*, bool) override { return nullptr; }

    // The first count submissions, once there are that many.
    std::vector<Submitted> wait_for(size_t count) {
        std::unique_lock lock(mutex_);
        EXPECT_TRUE(changed_.wait_for(lock, std::chrono::seconds(30),
                                      [&] { return submitted_.size() >= count; }));
        return submitted_;
    }

protected:
    ~RecordingSubmission() = default;

private:
    std::wstring spool_;
    fs::path hot_folder_;
    int32_t ids_ = 0;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Submitted> submitted_;
};

// The system log as the server has it, posting each new line to a window
// whose thread the test waits on.
class WatchedSystemLog {
public:
    WatchedSystemLog() {
        auto* dest = new HvObject<WinMessageQueueDest>();
        dest->set_target(window_.window(), platform::WM_USER + 1);
        destination_ = InterfacePtr<IMessageDest>(dest, false);
        log_.add_message_dest(destination_.get());
        set_system_log(&log_);
    }
    ~WatchedSystemLog() {
        set_system_log(nullptr);
        log_.remove_listeners();
    }

    // The message of each line once there are count; fewer after the wait.
    std::vector<std::wstring> wait_for(size_t count) {
        EXPECT_TRUE(window_.wait_for(count, 30000));
        std::vector<std::wstring> lines;
        for (int32_t i = 0; i < log_.line_count(); ++i) {
            std::wstring line(static_cast<size_t>(log_.line_length(i)) + 1, L'\0');
            log_.get_line(i, line.data(), static_cast<int32_t>(line.size()));
            line.resize(line.size() - 1);
            const size_t first = line.find(L'\t'), last = line.rfind(L'\t');
            lines.push_back(line.substr(first + 1, last - first - 1));
        }
        return lines;
    }

private:
    test_support::TempFolder folder_;
    test_support::CollectingUiReceiver window_;
    InterfacePtr<IMessageDest> destination_;
    SystemLog log_{wide(folder_.path() / "slog.txt")};
};

class HotFolderTest : public ::testing::Test {
protected:
    HotFolderTest() {
        EXPECT_TRUE(test_support::open_english_catalogue());
        fs::create_directories(program / "Plugins");
        fs::copy_file(fs::path(VARONYX_PLUGIN_DIR) / "HotFolder.hvp",
                      program / "Plugins" / "HotFolder.hvp");
        std::vector<std::wstring> errors;
        EXPECT_TRUE(PluginRegistry::instance().load_folder(RIPAppObjConstructor::instance(),
                                                           L"ENGLISH", errors));
        load_input_method_types();
        fs::create_directories(spool);
    }
    ~HotFolderTest() override {
        if (input)
            input->Close();
        input.release();
        unload_input_method_types();
        PluginRegistry::instance().unload_all();
    }

    // A hot folder on folder; settle time 0 so that a closed file goes at once.
    void open_input(bool remove_input) {
        InputMethodType* type = find_input_method_type(L"Hot Folder");
        ASSERT_NE(type, nullptr);
        EXPECT_TRUE(type->has_feature(3));
        MemArchive written;
        hot_folder::Settings settings;
        settings.folder = wide(folder);
        settings.remove_input = remove_input;
        settings.settle_ms = 0;
        hot_folder::write_settings(written, settings);
        MemArchive::Block block;
        uint32_t length = 0;
        written.detach(block, length);
        MemArchive archive(std::move(block), length);
        input = InterfacePtr<IHvInputMethod>(
            type->create_instance(submission.get(), nullptr, nullptr, archive), false);
        ASSERT_TRUE(input);
        EXPECT_EQ(input->GetDescription(), wide(folder));
    }
    // Writes a file outside and moves it in whole, as a copying client does.
    void drop(const std::string& name, const std::string& text) {
        write_file(program / name, text);
        fs::rename(program / name, folder / name);
    }

    test_support::ScopedProgramFolder program;
    fs::path folder = program / "In Box";
    fs::path spool = program / "Spool";
    InterfacePtr<HvObject<RecordingSubmission>> submission{
        new HvObject<RecordingSubmission>(wide(spool), folder), false};
    InterfacePtr<IHvInputMethod> input;
};

// The file leaves the hot folder only once its job is queued, so that a
// server killed in between finds it again; files are taken one at a time, so
// a file dropped after the first submission is submitted once the first file
// is out of the folder.
TEST_F(HotFolderTest, DroppedFileIsSpooledSubmittedAndOnlyThenTakenOutOfTheHotFolder) {
    open_input(true);
    ASSERT_EQ(input->Start(), 0) << "the missing folder is made";
    drop("proof.ps", "%!PS\nshowpage\n");
    submission->wait_for(1);
    drop("next.ps", "%!PS next\n");

    const auto submitted = submission->wait_for(2);
    ASSERT_EQ(submitted.size(), 2u);
    EXPECT_EQ(submitted[0].path, wide(spool / "proof.ps"));
    EXPECT_EQ(submitted[0].document, L"proof.ps");
    EXPECT_TRUE(submitted[0].delete_after_use);
    EXPECT_TRUE(submitted[0].still_dropped);
    // The link into the spool folder changes the inode change time, which
    // is therefore left out.
    HvFileIdentity linked = submitted[0].dropped;
    linked.changed_ns = 0;
    EXPECT_EQ(submitted[0].source, linked);
    EXPECT_NE(linked.inode, 0u);
    EXPECT_EQ(read_file(spool / "proof.ps"), "%!PS\nshowpage\n");
    EXPECT_FALSE(fs::exists(folder / "proof.ps"));
}

TEST_F(HotFolderTest, FileBeingWrittenWaitsUntilItIsComplete) {
    open_input(true);
    ASSERT_EQ(input->Start(), 0);
    const fs::path slow = folder / "slow.ps";
    const int fd = open(slow.c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "%!PS\n", 5), 5);

    // Events come in order: once the later file is taken, the open one has
    // been seen and passed over.
    drop("quick.ps", "%!PS quick\n");
    auto submitted = submission->wait_for(1);
    ASSERT_EQ(submitted.size(), 1u);
    EXPECT_EQ(submitted[0].document, L"quick.ps");

    ASSERT_EQ(write(fd, "showpage\n", 9), 9);
    close(fd);
    submitted = submission->wait_for(2);
    ASSERT_EQ(submitted.size(), 2u);
    EXPECT_EQ(submitted[1].document, L"slow.ps");
    EXPECT_EQ(read_file(spool / "slow.ps"), "%!PS\nshowpage\n");
}

TEST_F(HotFolderTest, KeptInputIsCopiedAndTheOriginalSetAside) {
    fs::create_directories(folder);
    write_file(folder / "waiting.ps", "%!PS waiting\n"); // there before the start
    write_file(folder / ".partial", "copy tool's temporary file");
    write_file(spool / "waiting.ps", "an older job's spool file");
    open_input(false);
    ASSERT_EQ(input->Start(), 0);
    submission->wait_for(1);
    drop("next.ps", "%!PS next\n");

    const auto submitted = submission->wait_for(2);
    ASSERT_EQ(submitted.size(), 2u);
    EXPECT_EQ(submitted[0].path, wide(spool / "waiting (2).ps"));
    EXPECT_TRUE(submitted[0].still_dropped) << "the original is set aside once the job is queued";
    EXPECT_EQ(submitted[0].source, submitted[0].dropped)
        << "a copy leaves the original's inode change time, which a move back into the folder "
           "changes";
    EXPECT_EQ(read_file(spool / "waiting (2).ps"), "%!PS waiting\n");
    EXPECT_EQ(read_file(folder / "Processed" / "waiting.ps"), "%!PS waiting\n");
    EXPECT_FALSE(fs::exists(folder / "waiting.ps"));
    input->Stop();
    EXPECT_TRUE(fs::exists(folder / ".partial"));
}

TEST_F(HotFolderTest, SettingsSurviveSaveAndAFolderlessInputDoesNotStart) {
    open_input(true);
    input->SetName(L"Proofs");
    MemArchive saved;
    input->SaveSettings(saved);
    MemArchive::Block block;
    uint32_t length = 0;
    saved.detach(block, length);
    MemArchive reading(std::move(block), length);
    hot_folder::Settings settings;
    ASSERT_TRUE(hot_folder::read_settings(reading, settings));
    EXPECT_EQ(settings.name, L"Proofs");
    EXPECT_EQ(settings.folder, wide(folder));
    EXPECT_TRUE(settings.remove_input);

    InputMethodType* type = find_input_method_type(L"Hot Folder");
    const std::vector<uint8_t> defaults = type->get_default_settings();
    MemArchive::Block copy(new uint8_t[defaults.size()]);
    std::memcpy(copy.get(), defaults.data(), defaults.size());
    MemArchive default_archive(std::move(copy), static_cast<uint32_t>(defaults.size()));
    ASSERT_TRUE(hot_folder::read_settings(default_archive, settings));
    EXPECT_EQ(settings.folder, program.wide() + L"/Hot Folder");

    MemArchive empty_written;
    hot_folder::write_settings(empty_written, hot_folder::Settings{});
    empty_written.detach(block, length);
    MemArchive empty(std::move(block), length);
    InterfacePtr<IHvInputMethod> folderless(
        type->create_instance(submission.get(), nullptr, nullptr, empty), false);
    EXPECT_NE(folderless->Start(), 0);
    folderless->Close();
}

// The kernel drops events beyond its queue: a burst of files dropped while
// the plug-in is busy with the first one overflows it, and the folder is then
// listed again, so that no file waits for a restart.
TEST_F(HotFolderTest, ABurstBeyondTheEventQueueIsTakenWhole) {
    std::ifstream limit_file("/proc/sys/fs/inotify/max_queued_events");
    size_t limit = 0;
    if (!(limit_file >> limit) || limit == 0 || limit > 100000)
        GTEST_SKIP()
            << "the kernel's event queue limit is not known or too large to overflow quickly";
    open_input(true);
    submission->hold_first = true;
    ASSERT_EQ(input->Start(), 0);
    drop("first.ps", "%!PS first\n");
    submission->held.wait();
    // Each file written and closed queues two events: far beyond the limit.
    for (size_t i = 0; i < limit; ++i)
        write_file(folder / ("burst-" + std::to_string(i) + ".ps"), "%!PS\n");
    submission->release.count_down();

    EXPECT_EQ(submission->wait_for(limit + 1).size(), limit + 1);
    // The last of the burst is out of the folder once a later file is taken.
    drop("after.ps", "%!PS after\n");
    EXPECT_EQ(submission->wait_for(limit + 2).size(), limit + 2);
    for (size_t i : {size_t(0), limit / 2, limit - 1})
        EXPECT_FALSE(fs::exists(folder / ("burst-" + std::to_string(i) + ".ps"))) << "burst-" << i;
}

// A folder removed while it is watched: the system log says so, the input
// answers that it has stopped by watching again at its next start.
TEST_F(HotFolderTest, ARemovedFolderIsReportedAndTheNextStartWatchesAgain) {
    WatchedSystemLog log;
    open_input(true);
    ASSERT_EQ(input->Start(), 0);
    fs::remove_all(folder);
    const auto lines = log.wait_for(1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], L"Hot folder Hot Folder: " + wide(folder) +
                            L" was removed or unmounted; the hot folder has stopped.");

    ASSERT_EQ(input->Start(), 0) << "the folder is made again";
    drop("after.ps", "%!PS after\n");
    const auto submitted = submission->wait_for(1);
    ASSERT_EQ(submitted.size(), 1u);
    EXPECT_EQ(submitted[0].document, L"after.ps");
}

// A file the server refuses is neither taken again nor left for the spool
// folder's clean-up: the user's file waits in "Refused", named in the log.
TEST_F(HotFolderTest, ARefusedFileIsSetAsideInTheRefusedFolder) {
    size_t submitted = 0;
    for (const bool remove_input : {true, false}) {
        SCOPED_TRACE(remove_input ? "input moved to the spool folder" : "input kept");
        WatchedSystemLog log;
        fs::remove_all(folder);
        fs::remove_all(spool);
        fs::create_directories(spool);
        open_input(remove_input);
        ASSERT_EQ(input->Start(), 0);
        drop("refused.bin", "no type takes this");
        drop("fine.ps", "%!PS fine\n");

        submitted += 2;
        ASSERT_EQ(submission->wait_for(submitted).size(), submitted);
        const auto lines = log.wait_for(1);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], L"Hot folder Hot Folder: " + wide(folder / "refused.bin") +
                                L" was refused; it is kept as " +
                                wide(folder / "Refused" / "refused.bin") + L".");
        EXPECT_EQ(read_file(folder / "Refused" / "refused.bin"), "no type takes this");
        EXPECT_FALSE(fs::exists(spool / "refused.bin")) << "nothing of it is left to the clean-up";
        EXPECT_FALSE(fs::exists(folder / "refused.bin"));
        EXPECT_FALSE(fs::exists(folder / "Processed" / "refused.bin"));
        EXPECT_TRUE(fs::exists(spool / "fine.ps")) << "an accepted file stays spooled";
        input->Close();
        input.release();
    }
}

// Only a regular file is a job: a link (here to a file the server can read
// but nobody dropped), a pipe and a device are named in the system log and
// left where they are, and the regular file beside them is taken.
TEST_F(HotFolderTest, OnlyRegularFilesAreTakenTheRestIsLeftWithALogLine) {
    WatchedSystemLog log;
    open_input(true);
    ASSERT_EQ(input->Start(), 0);
    write_file(program / "secret.txt", "not for printing");
    std::vector<fs::path> refused = {folder / "link.ps", folder / "pipe.ps"};
    fs::create_symlink(program / "secret.txt", refused[0]);
    ASSERT_EQ(mkfifo(refused[1].c_str(), 0644), 0);
    if (mknod((folder / "device.ps").c_str(), S_IFCHR | 0644, makedev(1, 3)) == 0)
        refused.push_back(folder / "device.ps");
    drop("fine.ps", "%!PS fine\n");

    std::vector<std::wstring> lines = log.wait_for(refused.size());
    std::sort(lines.begin(), lines.end());
    std::vector<std::wstring> expected;
    for (const fs::path& path : refused)
        expected.push_back(L"Hot folder Hot Folder: " + wide(path) +
                           L" is not a regular file (a link, a pipe or a device) and is not taken; "
                           L"it is left where "
                           L"it is.");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(lines, expected);
    for (const fs::path& path : refused)
        EXPECT_TRUE(fs::exists(fs::symlink_status(path))) << path;
    const auto submitted = submission->wait_for(1);
    ASSERT_EQ(submitted.size(), 1u);
    EXPECT_EQ(submitted[0].document, L"fine.ps");
}

// What a watcher handed over and why it ended, as its own thread tells them.
struct WatcherRecord {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> delivered;
    int ended = -1;

    hot_folder::Watcher::Deliver deliver() {
        return [this](const std::string& name) {
            std::lock_guard lock(mutex);
            delivered.push_back(name);
            changed.notify_all();
        };
    }
    hot_folder::Watcher::Ended on_ended() {
        return [this](int why) {
            std::lock_guard lock(mutex);
            ended = why;
            changed.notify_all();
        };
    }
    bool wait_until(const std::function<bool()>& done) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(60), done);
    }
    std::vector<std::string> names() {
        std::lock_guard lock(mutex);
        return delivered;
    }
};

// A folder on a network share, where the kernel tells nothing of what
// another machine writes: the listing finds the file, hands it over once,
// and again only once it has changed; the folder's removal still ends the
// watch.
TEST(HotFolderWatcherTest, AFolderWhoseEventsNeverComeIsStillTaken) {
    test_support::TempFolder temp;
    const fs::path folder = temp.path() / "share";
    WatcherRecord record;
    hot_folder::Watcher watcher;
    ASSERT_EQ(watcher.start(folder.string(), 0, record.deliver(), record.on_ended(),
                            {.events = false, .list_interval_ms = 10}),
              0);
    // Written whole beside the folder and moved in, so that no listing sees it half-written.
    const auto put = [&](const std::string& name, const std::string& text) {
        write_file(temp.path() / name, text);
        fs::rename(temp.path() / name, folder / name);
    };
    put("remote.ps", "%!PS\n");
    ASSERT_TRUE(record.wait_until([&] { return record.delivered.size() == 1; }));
    // A later file is handed over after later listings: the first, still
    // there unchanged, was not handed over again meanwhile.
    put("second.ps", "%!PS\n");
    ASSERT_TRUE(record.wait_until([&] { return record.delivered.size() >= 2; }));
    put("remote.ps", "%!PS again, longer\n");
    ASSERT_TRUE(record.wait_until([&] { return record.delivered.size() >= 3; }));
    EXPECT_EQ(record.names(), (std::vector<std::string>{"remote.ps", "second.ps", "remote.ps"}));
    fs::remove_all(folder);
    ASSERT_TRUE(record.wait_until([&] { return record.ended >= 0; }));
    EXPECT_EQ(record.ended, 0) << "the folder went";
    EXPECT_FALSE(watcher.is_running());
}

// A file moved in arrives whole and goes after a short hold, where one
// closed in place waits out the settle time; one moved in and then written
// on is open for its writer and waits for its close.
TEST(HotFolderWatcherTest, AFileMovedInGoesBeforeTheSettleTimeUnlessItIsStillWritten) {
    test_support::TempFolder temp;
    const fs::path folder = temp.path() / "in";
    WatcherRecord record;
    hot_folder::Watcher watcher;
    constexpr int32_t settle_ms = 600'000;
    ASSERT_EQ(
        watcher.start(folder.string(), settle_ms, record.deliver(), {}, {.moved_in_hold_ms = 2000}),
        0);
    write_file(folder / "copied.ps", "%!PS closed in place\n");

    const int held = open((temp.path() / "held.ps").c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(held, 0);
    ASSERT_EQ(write(held, "%!PS\n", 5), 5);
    fs::rename(temp.path() / "held.ps", folder / "held.ps");
    ASSERT_EQ(write(held, "showpage\n", 9), 9);

    write_file(temp.path() / "renamed.ps", "%!PS moved in\n");
    fs::rename(temp.path() / "renamed.ps", folder / "renamed.ps");
    ASSERT_TRUE(record.wait_until([&] { return !record.delivered.empty(); }));
    EXPECT_EQ(record.names(), std::vector<std::string>{"renamed.ps"});
    close(held);
}

} // namespace
