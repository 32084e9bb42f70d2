// The PostScript input plug-in through the real loader: it takes PostScript
// and EPS files by their first bytes; a PostScript job has no converter, so
// it is read from its spool file as it is, and an EPS job's converter places
// the picture on a page of its own.

#include "core/AppObjConstructor.h"
#include "core/PluginRegistry.h"
#include "core/contract/HvPluginContract.h"
#include "foundation/MemArchive.h"
#include "support/CollectingSendData.h"
#include "support/FakeJobInfo.h"
#include "support/FileContents.h"
#include "support/ProgramFolder.h"
#include "support/WidePath.h"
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

    // The converter the type makes for a file of these first bytes.
    InterfacePtr<IHvFileToPS> converter_for(const std::string& header) {
        MemArchive written;
        type->Identify(reinterpret_cast<const uint8_t*>(header.data()), int32_t(header.size()), L"/job", written);
        MemArchive::Block block;
        uint32_t size = 0;
        written.detach(block, size);
        MemArchive settings(std::move(block), size);
        InterfacePtr<IHvUnknown> made(type->CreateConverter(settings), false);
        return made.query<IHvFileToPS>();
    }
    InterfacePtr<HvObject<test_support::CollectingSendData>> convert(IHvFileToPS& converter, const std::string& file) {
        test_support::write_file(program / "picture.eps", file);
        auto data = InterfacePtr<HvObject<test_support::CollectingSendData>>(new HvObject<test_support::CollectingSendData>(), false);
        auto job = InterfacePtr<HvObject<test_support::FakeJobInfo>>(new HvObject<test_support::FakeJobInfo>(), false);
        job->spool_path = test_support::wide(program / "picture.eps");
        converter.Convert(data.get(), job.get(), nullptr);
        return data;
    }

    test_support::ScopedProgramFolder program;
    InterfacePtr<IHvFileToPSType> type;
};

// The DOS EPS form: its 30-byte header, then the PostScript section.
std::string dos_eps(const std::string& postscript, uint32_t offset, uint32_t length) {
    std::string file("\xC5\xD0\xD3\xC6", 4);
    for (const uint32_t value : {offset, length, 0u, 0u, 0u, 0u})
        for (int i = 0; i < 4; ++i)
            file += char((value >> (8 * i)) & 0xFF);
    file += "\xFF\xFF";
    return file + postscript;
}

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
    EXPECT_FALSE(converter_for("%!PS-Adobe-3.0\n")) << "PostScript is read as it is";
    MemArchive stored_before_kinds;
    EXPECT_EQ(type->CreateConverter(stored_before_kinds), nullptr);
    EXPECT_TRUE(type->Supports(1)) << "rotation";
    EXPECT_FALSE(type->Supports(5)) << "no PDF password";
}

TEST_F(PostScriptInputTest, AnEpsJobIsThePicturePlacedOnAPageOfItsOwn) {
    ASSERT_TRUE(type);
    const std::string picture = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n0 0 10 10 rectfill\n";
    const std::string head = "%!PS-Adobe-3.0\n%%Pages: 1\n%%EndComments\n%%Page: 1 1\nTz_BeginEPSF\n"
                             "%%BeginDocument: picture.eps\n";
    const std::string tail = "\n%%EndDocument\nTz_EndEPSF\nshowpage\n%%EOF\n";
    struct Case {
        const char* name;
        std::string file;
        std::string sent;
        std::wstring aborted;
    } cases[] = {
        {"eps", picture, head + picture + tail, L""},
        {"dos eps", dos_eps(picture, 30, uint32_t(picture.size())), head + picture + tail, L""},
        {"dos eps pointing past its end", dos_eps(picture, 30, uint32_t(picture.size()) + 1), "",
         L"The EPS file is damaged: its PostScript section lies outside the file."},
        {"dos eps pointing into its header", dos_eps(picture, 4, uint32_t(picture.size())), "",
         L"The EPS file is damaged: its PostScript section lies outside the file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InterfacePtr<IHvFileToPS> converter = converter_for(c.file.substr(0, 512));
        ASSERT_TRUE(converter);
        const auto sent = convert(*converter.get(), c.file);
        EXPECT_EQ(sent->data, c.sent);
        EXPECT_EQ(sent->aborted, c.aborted);
        EXPECT_EQ(sent->ended, c.aborted.empty());
    }
}

} // namespace
