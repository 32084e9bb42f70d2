// The plug-in kit: objects of several faces, and files moved through the
// host, so that a plug-in meets the share modes of the files the server
// holds open.

#include "PluginKit.h"

#include "core/AppObjConstructor.h"
#include "core/AppObject.h"
#include "core/contract/IHvPagePlates.h"
#include "foundation/InterfacePtr.h"
#include "platform/NativeFile.h"
#include "support/FileContents.h"
#include "support/TempFolder.h"
#include "support/WidePath.h"

#include <gtest/gtest.h>

#include <filesystem>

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
    }
    ~HostFilesTest() override { plugin_kit::detach_host_files(); }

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
    plugin_kit::attach_host_files(static_cast<IHvRegister*>(host.get()));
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
    plugin_kit::attach_host_files(static_cast<IHvRegister*>(host.get()));
    plugin_kit::detach_host_files();
    EXPECT_EQ(plugin_kit::move_file(test_support::wide(from), test_support::wide(to)), 50u);
    EXPECT_TRUE(fs::exists(from));
    EXPECT_FALSE(fs::exists(to));
}

} // namespace
