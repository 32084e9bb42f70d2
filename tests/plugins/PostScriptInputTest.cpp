// The PostScript input plug-in through the real loader: it takes PostScript
// and EPS files by their first bytes, and makes no converter, so that its
// jobs are read from their spool files as they are.

#include "core/AppObjConstructor.h"
#include "core/PluginRegistry.h"
#include "core/contract/HvPluginContract.h"
#include "foundation/MemArchive.h"
#include "support/ProgramFolder.h"
#include "support/plugins/TestPlugins.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

class PostScriptInputTest : public ::testing::Test {
protected:
    PostScriptInputTest() {
        EXPECT_TRUE(test_support::open_english_catalogue());
        fs::create_directories(program / "Plugins");
        fs::copy_file(fs::path(VARONYX_PLUGIN_DIR) / "PostScriptInput.hvp", program / "Plugins" / "PostScriptInput.hvp");
        std::vector<std::wstring> errors;
        EXPECT_TRUE(PluginRegistry::instance().load_folder(RIPAppObjConstructor::instance(), L"ENGLISH", errors));
        std::vector<HvRegistration> found;
        PluginRegistry::instance().find_type(HvFileToPSTypeName, found);
        EXPECT_EQ(found.size(), 1u);
        if (!found.empty())
            type = create_plugin_object<IHvFileToPSType>(found.front());
    }
    ~PostScriptInputTest() override {
        type = nullptr;
        PluginRegistry::instance().unload_all();
    }

    test_support::ScopedProgramFolder program;
    InterfacePtr<IHvFileToPSType> type;
};

TEST_F(PostScriptInputTest, KnowsPostScriptAndEpsFilesAndReadsThemAsTheyAre) {
    ASSERT_TRUE(type);
    EXPECT_EQ(std::wstring(type->GetName()), L"PostScript");
    struct Case {
        const char* name;
        std::string header;
        int32_t certainty;
    } cases[] = {{"postscript", "%!PS-Adobe-3.0\n", 3},
                 {"eps", "%!PS-Adobe-3.0 EPSF-3.0\n", 3},
                 {"dos eps", std::string("\xC5\xD0\xD3\xC6\x20\x00\x00\x00", 8), 3},
                 {"after a printer job header", "\x1b%-12345X@PJL ENTER LANGUAGE=POSTSCRIPT\n%!PS-Adobe-3.0\n", 2},
                 {"pdf", "%PDF-1.7\n", 0},
                 {"one byte", "%", 0},
                 {"empty", "", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemArchive settings;
        EXPECT_EQ(type->Identify(reinterpret_cast<const uint8_t*>(c.header.data()), int32_t(c.header.size()),
                                 L"/job", settings),
                  c.certainty);
    }
    MemArchive settings;
    EXPECT_EQ(type->CreateConverter(settings), nullptr);
    EXPECT_TRUE(type->Supports(1)) << "rotation";
    EXPECT_FALSE(type->Supports(5)) << "no PDF password";
}

} // namespace
