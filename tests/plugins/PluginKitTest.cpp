// The plug-in kit: objects of several faces, files moved through the host,
// so that a plug-in meets the share modes of the files the server holds open,
// and programs started through the host.

#include "PluginKit.h"
#include "HostServicesEnvironment.h"

#include "core/AppObjConstructor.h"
#include "core/AppObject.h"
#include "core/contract/IHvPagePlates.h"
#include "foundation/InterfacePtr.h"
#include "platform/HelperBudget.h"
#include "platform/NativeFile.h"
#include "support/FileContents.h"
#include "support/TempFolder.h"
#include "support/WidePath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class TwoFaces final : public plugin_kit::Counted<IHvPrinterUI, IHvPagePlates> {
public:
    explicit TwoFaces(bool& gone) : gone_(gone) {}
    int32_t ShowSettingsDialog(HvWindow) override { return 0; }
    int32_t GetPlateCount() override { return 4; }

private:
    ~TwoFaces() override { gone_ = true; }
    bool& gone_;
};

TEST(PluginKit, AnObjectAnswersEachOfItsFacesAndGoesWithItsLastReference) {
    bool gone = false;
    auto* object = new TwoFaces(gone);
    // Another module's copies of the names, compared by their text.
    const std::string unknown = "IHvUnknown", ui = "IHvPrinterUI", plates = "IHvPagePlates",
                      other = "IHvPage";
    EXPECT_EQ(object->QueryInterface(unknown.c_str()), static_cast<IHvPrinterUI*>(object));
    EXPECT_EQ(object->QueryInterface(ui.c_str()), static_cast<IHvPrinterUI*>(object));
    auto* second = static_cast<IHvPagePlates*>(object->QueryInterface(plates.c_str()));
    ASSERT_EQ(second, static_cast<IHvPagePlates*>(object));
    EXPECT_EQ(second->GetPlateCount(), 4);
    EXPECT_EQ(object->QueryInterface(other.c_str()), nullptr);
    EXPECT_EQ(object->QueryInterface(nullptr), nullptr);
    // Three faces were handed out, each with a reference, beside the creator's.
    for (int i = 0; i < 3; ++i)
        second->Release();
    EXPECT_FALSE(gone);
    object->Release();
    EXPECT_TRUE(gone);
}

class HostFilesTest : public ::testing::Test {
protected:
    HostFilesTest()
        : host(RIPAppObjConstructor::instance().create(table, test_support::wide(data.path())),
               false) {
        test_support::write_file(from, "page");
        plugin_kit::detach_host_services();
    }
    ~HostFilesTest() override { plugin_kit::attach_host_services(test_host()); }

    test_support::TempFolder data;
    RegistrationTable table;
    InterfacePtr<AppObject> host;
    const fs::path from = data / "page.tif.tmp";
    const fs::path to = data / "page.tif";
};

TEST_F(HostFilesTest, AMoveMeetsTheShareModesOfTheFilesTheServerHoldsOpen) {
    platform::NativeFile held;
    ASSERT_EQ(held.open(test_support::wide(from), platform::Creation::open_existing, {true, false},
                        {true, false, false}),
              0u);
    plugin_kit::attach_host_services(static_cast<IHvRegister*>(host.get()));
    EXPECT_EQ(plugin_kit::move_file(test_support::wide(from), test_support::wide(to)), 32u);
    EXPECT_TRUE(fs::exists(from));

    ASSERT_EQ(held.close(), 0u);
    EXPECT_EQ(plugin_kit::move_file(test_support::wide(from), test_support::wide(to)), 0u);
    EXPECT_EQ(test_support::read_file(to), "page");

    test_support::write_file(from, "again");
    EXPECT_EQ(plugin_kit::move_file(test_support::wide(from), test_support::wide(to)), 183u)
        << "never replaces";
    EXPECT_EQ(test_support::read_file(to), "page");
}

TEST_F(HostFilesTest, WithoutTheHostsFileServicesNothingMoves) {
    EXPECT_EQ(plugin_kit::move_file(test_support::wide(from), test_support::wide(to)), 50u);
    plugin_kit::attach_host_services(static_cast<IHvRegister*>(host.get()));
    plugin_kit::detach_host_services();
    EXPECT_EQ(plugin_kit::move_file(test_support::wide(from), test_support::wide(to)), 50u);
    EXPECT_TRUE(fs::exists(from));
    EXPECT_FALSE(fs::exists(to));
}

// The kit has no process start of its own: the host's starts the program,
// with the descriptors asked for, and without the host nothing starts.
TEST_F(HostFilesTest, ProgramsStartThroughTheHostOrNotAtAll) {
    platform::ChildSpec spec;
    spec.arguments = {"sh", "-c", "echo started >&5; exit 3"};
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    spec.descriptors = {{5, ends[1]}};
    errno = 0;
    EXPECT_EQ(plugin_kit::start_child(spec), -1);
    EXPECT_EQ(errno, ENOSYS);

    plugin_kit::attach_host_services(static_cast<IHvRegister*>(host.get()));
    const pid_t pid = plugin_kit::start_child(spec);
    ::close(ends[1]);
    ASSERT_GT(pid, 0);
    char said[16] = {};
    EXPECT_EQ(::read(ends[0], said, sizeof said), 8);
    EXPECT_STREQ(said, "started\n");
    ::close(ends[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3);

    spec.arguments = {"/no/such/program"};
    spec.descriptors.clear();
    errno = 0;
    EXPECT_EQ(plugin_kit::start_child(spec), -1);
    EXPECT_EQ(errno, ENOENT);
}

// A plug-in's helpers are counted in the server's one budget, through the
// host; without the host it gets none.
TEST_F(HostFilesTest, APlugInsHelpersComeFromTheServersBudget) {
    EXPECT_EQ(plugin_kit::HelperGrant(2).count(), 0u) << "no host";
    plugin_kit::attach_host_services(static_cast<IHvRegister*>(host.get()));
    const unsigned wanted = std::min(2u, platform::helper_budget());
    {
        const plugin_kit::HelperGrant grant(wanted);
        EXPECT_EQ(grant.count(), wanted);
        EXPECT_EQ(platform::helpers_in_use(), wanted);
    }
    EXPECT_EQ(platform::helpers_in_use(), 0u);
    const platform::HelperGrant server(platform::helper_budget());
    EXPECT_EQ(plugin_kit::HelperGrant(wanted).count(), 0u) << "the server holds them all";
}

// A plug-in's thread may take helpers while the host detaches the plug-in
// and lets go of the host's last reference (the press's strip packers do):
// the grant holds the host's face from the moment it reads it, so the host is
// never used once freed.
TEST_F(HostFilesTest, AGrantTakenWhileThePlugInIsDetachedNeverUsesAFreedHost) {
    std::atomic<bool> ending{false};
    std::thread taker([&] {
        while (!ending)
            const plugin_kit::HelperGrant grant(1);
    });
    for (int round = 0; round < 300; ++round) {
        InterfacePtr<AppObject> fresh(
            RIPAppObjConstructor::instance().create(table, test_support::wide(data.path())), false);
        plugin_kit::attach_host_services(static_cast<IHvRegister*>(fresh.get()));
        fresh.release(); // the kit's reference is the last
        plugin_kit::detach_host_services();
    }
    ending = true;
    taker.join();
    EXPECT_EQ(platform::helpers_in_use(), 0u);
}

} // namespace
