// The PostScript input plug-in through the real loader: it takes PostScript
// and EPS files by their first bytes; a PostScript job has no converter, so
// it is read from its spool file as it is, and an EPS job's converter places
// the picture on a page of its own.

#include "EpsJob.h"
#include "core/AppObjConstructor.h"
#include "core/PluginRegistry.h"
#include "core/contract/HvPluginContract.h"
#include "foundation/MemArchive.h"
#include "support/CollectingSendData.h"
#include "support/FakeJobInfo.h"
#include "support/FileContents.h"
#include "support/MemArchiveCopy.h"
#include "support/ProgramFolder.h"
#include "support/WidePath.h"
#include "support/plugins/TestPlugins.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>

namespace {

namespace fs = std::filesystem;

// Loads the built plug-in from a temporary program folder and keeps the one type object it
// registers. The tests then go the way a job goes: Identify writes settings, CreateConverter reads
// them, and Convert sends the result to a collecting object.
class PostScriptInputTest : public ::testing::Test {
protected:
    PostScriptInputTest() {
        EXPECT_TRUE(test_support::open_english_catalogue());
        // load_folder is given no path, so the plug-in has to be copied into the temporary program
        // folder's Plugins before the call.
        fs::create_directories(program / "Plugins");
        fs::copy_file(fs::path(VARONYX_PLUGIN_DIR) / "PostScriptInput.hvp",
                      program / "Plugins" / "PostScriptInput.hvp");
        std::vector<std::wstring> errors;
        EXPECT_TRUE(PluginRegistry::instance().load_folder(RIPAppObjConstructor::instance(),
                                                           L"ENGLISH", errors));
        std::vector<HvRegistration> found;
        PluginRegistry::instance().find_type(HvFileToPSTypeName, found);
        EXPECT_EQ(found.size(), 1u);
        // A failed EXPECT does not leave the constructor, and front() of an empty vector is
        // undefined. Without a registration type stays null, and each test stops at its
        // ASSERT_TRUE(type).
        if (!found.empty())
            type = create_plugin_object<IHvFileToPSType>(found.front());
    }
    ~PostScriptInputTest() override {
        // The object's code lives in the plug-in, so its reference has to go before unload_all.
        // Left to the member's own destructor, which runs after this body, the release would call
        // into an unloaded library.
        type = nullptr;
        PluginRegistry::instance().unload_all();
    }

    // The converter the type makes for a file of these first bytes.
    InterfacePtr<IHvFileToPS> converter_for(const std::string& header,
                                            const std::wstring& path = L"/job") {
        // Identify's certainty is ignored here; what counts is the settings it writes, which
        // CreateConverter then reads from a copy. When no converter is made, as for plain
        // PostScript, the result is an empty pointer.
        MemArchive written;
        type->Identify(reinterpret_cast<const uint8_t*>(header.data()), int32_t(header.size()),
                       path.c_str(), written);
        MemArchive settings = test_support::reading_copy(written);
        InterfacePtr<IHvUnknown> made(type->CreateConverter(settings), false);
        return made.query<IHvFileToPS>();
    }
    InterfacePtr<HvObject<test_support::CollectingSendData>> convert(IHvFileToPS& converter,
                                                                     const std::string& file) {
        // The file name matters: the converter's output repeats it in its %%BeginDocument line,
        // which the expected texts spell out. Each call overwrites the file of the one before.
        test_support::write_file(program / "picture.eps", file);
        auto data = InterfacePtr<HvObject<test_support::CollectingSendData>>(
            new HvObject<test_support::CollectingSendData>(), false);
        auto job = InterfacePtr<HvObject<test_support::FakeJobInfo>>(
            new HvObject<test_support::FakeJobInfo>(), false);
        job->spool_path = test_support::wide(program / "picture.eps");
        converter.Convert(data.get(), job.get(), nullptr);
        return data;
    }

    // Declared before type, so it is destroyed after it: the folder outlasts both the object and
    // the unloading in the destructor's body.
    test_support::ScopedProgramFolder program;
    InterfacePtr<IHvFileToPSType> type;
};

// The DOS EPS form: its 30-byte header, then the PostScript section.
std::string dos_eps(const std::string& postscript, uint32_t offset, uint32_t length) {
    std::string file("\xC5\xD0\xD3\xC6", 4);
    // Six 32-bit values, low byte first: where the PostScript section starts and how long it is,
    // then zeros for the absent preview sections. An offset of 30 is written as 1E 00 00 00. With
    // the four bytes before and the two after, the header comes to 4 + 24 + 2 = 30 bytes.
    for (const uint32_t value : {offset, length, 0u, 0u, 0u, 0u})
        for (int i = 0; i < 4; ++i)
            file += char((value >> (8 * i)) & 0xFF);
    // FFFF in the checksum field means that there is no checksum to compare.
    file += "\xFF\xFF";
    return file + postscript;
}

TEST_F(PostScriptInputTest, KnowsPostScriptAndEpsFilesAndReadsThemAsTheyAre) {
    ASSERT_TRUE(type);
    EXPECT_EQ(std::wstring(type->GetName()), L"PostScript");
    // The header goes to Identify with its length, so it may hold zero bytes. The DOS EPS case
    // therefore gives its length of 8; built from the literal alone, the string would end at the
    // first zero, after five bytes.
    struct Case {
        const char* name;
        std::string header;
        int32_t certainty;
    } cases[] = {{"postscript", "%!PS-Adobe-3.0\n", 3},
                 {"eps", "%!PS-Adobe-3.0 EPSF-3.0\n", 3},
                 {"dos eps", std::string("\xC5\xD0\xD3\xC6\x20\x00\x00\x00", 8), 3},
                 {"after a printer job header",
                  "\x1b%-12345X@PJL ENTER LANGUAGE=POSTSCRIPT\n%!PS-Adobe-3.0\n", 2},
                 {"pdf", "%PDF-1.7\n", 0},
                 {"one byte", "%", 0},
                 {"empty", "", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemArchive settings;
        EXPECT_EQ(type->Identify(reinterpret_cast<const uint8_t*>(c.header.data()),
                                 int32_t(c.header.size()), L"/job", settings),
                  c.certainty);
    }
    EXPECT_FALSE(converter_for("%!PS-Adobe-3.0\n")) << "PostScript is read as it is";
    // An empty archive does not even hold the kind of file, and such a job gets no converter, just
    // like plain PostScript.
    MemArchive stored_before_kinds;
    EXPECT_EQ(type->CreateConverter(stored_before_kinds), nullptr);
    EXPECT_TRUE(type->Supports(1)) << "rotation";
    EXPECT_TRUE(type->Supports(7)) << "reverse order, collated copies, duplexing and stapling";
    EXPECT_FALSE(type->Supports(5)) << "no PDF password";
}

TEST_F(PostScriptInputTest, AnEpsJobIsThePicturePlacedOnAPageOfItsOwn) {
    ASSERT_TRUE(type);
    const std::string picture =
        "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n0 0 10 10 rectfill\n";
    // A page of the box's size, its corner at the page's.
    const std::string page = "%!PS-Adobe-3.0\n%%Pages: 1\n%%EndComments\n%%Page: 1 1\n";
    // The lines that wrap the picture, ahead of the file's own bytes, which are expected
    // unchanged.
    const std::string doc = "Tz_BeginEPSF\n%%BeginDocument: picture.eps\n";
    const std::string head = page + "<< /PageSize [10 10] >> setpagedevice 0 0 translate\n" + doc;
    // The page is 172 - 72 = 100 by 236.5 - 36.5 = 200 points, and translating by -72 -36.5 brings
    // the box's lower left corner to the page's.
    const std::string offset = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 72 36.5 172 236.5\n";
    // The header only defers the box, so neither a page size nor a translation is expected,
    // although the trailer does give one.
    const std::string deferred =
        "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: (atend)\nshowpage\n%%Trailer\n"
        "%%BoundingBox: 0 0 10 10\n";
    // The leading line end keeps %%EndDocument at the start of a line even when the picture does
    // not end with one.
    const std::string tail = "\n%%EndDocument\nTz_EndEPSF\nshowpage\n%%EOF\n";
    // The picture is 68 bytes, so its DOS form is 98. Offset 30 with length 69 would end at 99,
    // one byte too far. Offset 4 with length 68 ends at 72, well inside the file, and is refused
    // only because it starts within the 30-byte header. A refused file must send nothing at all.
    struct Case {
        const char* name;
        std::string file;
        std::string sent;
        std::wstring aborted;
    } cases[] = {
        {"eps", picture, head + picture + tail, L""},
        {"eps away from the origin", offset,
         page + "<< /PageSize [100 200] >> setpagedevice -72 -36.5 translate\n" + doc + offset +
             tail,
         L""},
        {"eps whose box is in its trailer: drawn where it lies", deferred,
         page + doc + deferred + tail, L""},
        {"dos eps", dos_eps(picture, 30, uint32_t(picture.size())), head + picture + tail, L""},
        {"dos eps pointing past its end", dos_eps(picture, 30, uint32_t(picture.size()) + 1), "",
         L"The EPS file is damaged: its PostScript section lies outside the file."},
        {"dos eps pointing into its header", dos_eps(picture, 4, uint32_t(picture.size())), "",
         L"The EPS file is damaged: its PostScript section lies outside the file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The converter is made from at most the first 512 bytes, while convert gets the whole
        // file.
        InterfacePtr<IHvFileToPS> converter = converter_for(c.file.substr(0, 512));
        ASSERT_TRUE(converter);
        const auto sent = convert(*converter.get(), c.file);
        EXPECT_EQ(sent->data, c.sent);
        EXPECT_EQ(sent->aborted, c.aborted);
        // A job either ends or is aborted with a message, not both.
        EXPECT_EQ(sent->ended, c.aborted.empty());
    }
}

// An EPS job's size is its file's from its identification on, before any
// conversion (the job log keeps jobs that brought data), and it stays with
// the settings the server stores for the job.
TEST_F(PostScriptInputTest, AnEpsJobHasItsFilesSizeFromItsIdentificationOn) {
    ASSERT_TRUE(type);
    const std::string picture =
        "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n0 0 10 10 rectfill\n";
    const fs::path file = program / "sized.eps";
    test_support::write_file(file, picture);
    // The real path is passed instead of the default, since the size expected is that of the file
    // on disk.
    InterfacePtr<IHvFileToPS> converter = converter_for(picture, test_support::wide(file));
    ASSERT_TRUE(converter);
    EXPECT_EQ(converter->GetDataSize(), int64_t(picture.size()));

    MemArchive saved;
    converter->SaveSettings(saved);
    MemArchive stored = test_support::reading_copy(saved);
    // No Identify runs for this second converter: it gets nothing but the stored archive, so the
    // size must come through SaveSettings.
    InterfacePtr<IHvUnknown> reloaded(type->CreateConverter(stored), false);
    ASSERT_TRUE(reloaded.query<IHvFileToPS>());
    EXPECT_EQ(reloaded.query<IHvFileToPS>()->GetDataSize(), int64_t(picture.size()));
}

} // namespace

// The host learns an EPS job's page size from its bounding box: it then
// offers scaling and fitting for it, and the preview draws the picture's
// page.
TEST(PostScriptInputBoxTest, AnEpsJobsPageIsTheSizeOfItsBoundingBox) {
    // The function is called directly, without loading the plug-in. A box without area counts as
    // none: 0 0 0 72 is 72 points high but has no width.
    struct Case {
        const char* name;
        std::string header;
        std::optional<postscript_input::BoundingBox> box;
    } cases[] = {
        {"whole points", "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 144 72\n",
         postscript_input::BoundingBox{0, 0, 144, 72}},
        {"after other comments, CR line ends",
         "%!PS-Adobe-3.0 EPSF-3.0\r%%Title: x\r%%BoundingBox: 10 20 30.5 60\r",
         postscript_input::BoundingBox{10, 20, 30.5, 60}},
        {"deferred to the trailer", "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: (atend)\n",
         std::nullopt},
        {"empty", "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 0 72\n", std::nullopt},
        {"none", "%!PS-Adobe-3.0 EPSF-3.0\n", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(postscript_input::eps_bounding_box(c.header), c.box);
    }
}

TEST_F(PostScriptInputTest, AnEpsConverterReportsItsBoxAsThePageSize) {
    ASSERT_TRUE(type);
    InterfacePtr<IHvFileToPS> converter =
        converter_for("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 36 36 180 108\n");
    ASSERT_TRUE(converter);
    EXPECT_NE(converter->GetIntValue(2), 0) << "page size known";
    double width = 0, height = 0;
    converter->GetCustomPageSize(&width, &height);
    // Page sizes are reported in inches, at 72 points each: (180 - 36) / 72 = 2 and (108 - 36) /
    // 72 = 1.
    EXPECT_DOUBLE_EQ(width, 2.0);
    EXPECT_DOUBLE_EQ(height, 1.0);

    // A job stored before the box was kept has no page size.
    MemArchive stored;
    // These settings hold the kind and nothing after it. That is enough for a converter, unlike
    // the empty archive, but the page size must then be reported as unknown rather than the job
    // refused.
    const int32_t eps_kind = 1;
    stored.Write(&eps_kind, sizeof eps_kind);
    MemArchive::Block block;
    uint32_t size = 0;
    // detach hands over the written bytes, and a second archive is built on them for
    // CreateConverter to read.
    stored.detach(block, size);
    MemArchive settings(std::move(block), size);
    InterfacePtr<IHvUnknown> made(type->CreateConverter(settings), false);
    InterfacePtr<IHvFileToPS> old = made.query<IHvFileToPS>();
    ASSERT_TRUE(old);
    EXPECT_EQ(old->GetIntValue(2), 0);
}
