// The environment: its four objects, the "PS Logs" files named by the time
// it was made, the start-up text and the memory sizing; the objects handed
// to the interpreter; and what is released at the end.

#include "FakeMemorySystem.h"

#include "core/CoreParts.h"
#include "core/contract/IHvPSPageDevice.h"
#include "core/contract/IHvPostScriptRIP.h"
#include "foundation/HvObject.h"
#include "jobs/OptionSources.h"
#include "rip/PSEnvironment.h"
#include "rip/PSEnvironmentParts.h"
#include "rip/marks/EpsFacts.h"
#include "support/FileContents.h"
#include "support/LogFixture.h"
#include "support/ProgramFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using env_test::FakeMemorySystem;

// An interpreter that keeps what Initialize gave it, with references.
class RecordingInterpreter : public IHvPostScriptRIP {
public:
    // What Initialize returns; a test changes it to see that attach passes the answer on.
    bool answer = true;
    int32_t version = 0;
    // These four hold references, so the objects stay alive for as long as the interpreter does,
    // even after the environment has gone.
    InterfacePtr<IHvPSMemory> memory;
    InterfacePtr<IHvPSPrinterList> printers;
    InterfacePtr<IHvPSTextOut> text_out;
    InterfacePtr<IHvPSCommand> command;

    void* find_interface(const char* const& name) {
        return is_unknown_interface(name) || names_interface(name, interface_name) ? this : nullptr;
    }
    bool Initialize(int32_t v, IHvPSMemory* m, IHvPSPrinterList* p, IHvPSTextOut* t,
                    IHvPSCommand* c) override {
        version = v;
        memory = m;
        printers = p;
        text_out = t;
        command = c;
        return answer;
    }
    // The rest of the interface gives fixed answers, since the tests look only at what Initialize
    // was given.
    IHvPSPageDevice* GetPageDevice() override { return nullptr; }
    bool StartJob(IHvUnknown*, int32_t, IHvUnknown*, IHvUnknown*, IHvPSColor*,
                  IHvUnknown*) override {
        return true;
    }
    bool Execute(const char*, int32_t) override { return true; }
    void EndInput() override {}
    void Interrupt() override {}
    bool EndJob() override { return true; }
    void Shutdown() override {}
};

// The destructor's body runs before the members are destroyed, so the environment is taken down
// while the program folder and the memory system still exist.
struct EnvironmentFixture : ::testing::Test {
    test_support::ScopedProgramFolder program;
    test_support::ScopedUtc utc;
    std::shared_ptr<FakeMemorySystem> system = std::make_shared<FakeMemorySystem>();
    PSEnvironmentSources sources;

    EnvironmentFixture() {
        // A fixed time, read as UTC, gives the log files fixed names that end in "2023-11-14
        // 221320".
        sources.log_time = 1700000000; // 2023-11-14 22:13:20 UTC
        sources.memory_system = system;
        // The system offers 100 MB, from which the environment works out its own memory limit.
        system->offered = 100ull << 20;
    }
    // This also runs after tests that destroyed the environment themselves or never got one, so
    // destroying must be allowed when there is none.
    ~EnvironmentFixture() override { destroy_ps_environment(); }
};

TEST_F(EnvironmentFixture, CreatesObjectsLogsAndSizing) {
    ASSERT_TRUE(create_ps_environment(sources));
    ASSERT_NE(g_ps_environment, nullptr);
    EXPECT_EQ(g_ps_environment->command().get_startup_text(), "stdcmd.ps");
    // The limit is half of what the system offered: 100 MB gives 50 MB, or 52428800 bytes.
    EXPECT_EQ(g_ps_environment->memory().get_memory_limit(), 50ull << 20);
    EXPECT_EQ(g_ps_environment->memory().get_band_area_size(), 16u << 20);

    // The length of 4 counts three letters and the line feed, without the terminating zero. The
    // line feed is stored as a carriage return and a line feed, so the file gets five bytes.
    g_ps_environment->text_out().WriteText("out\n", 4);
    g_ps_environment->text_out().WriteLog("err\n", 4);
    const auto logs = program / "PS Logs";
    // The files are read while the environment still stands, so written text has to reach them
    // without waiting for the logs to be closed.
    EXPECT_EQ(test_support::read_file(logs / "PS Out 2023-11-14 221320.txt"), "out\r\n");
    EXPECT_EQ(test_support::read_file(logs / "PS Err 2023-11-14 221320.txt"), "err\r\n");
}

TEST_F(EnvironmentFixture, ALogThatCannotBeOpenedGoesToStandardOutput) {
    // A folder in the way of the output log's file.
    std::filesystem::create_directories(program / "PS Logs" / "PS Out 2023-11-14 221320.txt");
    // One blocked log does not stop the environment from being made, unlike a missing logs folder,
    // which does.
    ASSERT_TRUE(create_ps_environment(sources));
    testing::internal::CaptureStdout();
    g_ps_environment->text_out().WriteText("out\n", 4);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "out\r\n");
}

TEST_F(EnvironmentFixture, NoLogsFolderMeansNoEnvironment) {
    // A plain file under the folder's name keeps the folder from being made.
    test_support::write_file(program / "PS Logs", "a file, not a folder");
    EXPECT_FALSE(create_ps_environment(sources));
    // A failed creation must leave the global pointer null, because that is how others see that
    // there is no environment.
    EXPECT_EQ(g_ps_environment, nullptr);
}

TEST_F(EnvironmentFixture, AttachHandsTheFourObjectsAndDropsTheInterpreter) {
    ASSERT_TRUE(create_ps_environment(sources));
    auto* interpreter = new HvObject<RecordingInterpreter>();
    EXPECT_TRUE(g_ps_environment->attach(InterfacePtr<IHvPostScriptRIP>(interpreter)));
    // The count is back to one: the temporary pointer has given up its reference, and attach has
    // kept none. The one left is the test's own.
    EXPECT_EQ(interpreter->reference_count(), 1);
    EXPECT_EQ(interpreter->version, 1);
    // Addresses are compared, so the interpreter must have received the environment's own objects
    // and not copies of them.
    EXPECT_EQ(interpreter->memory.get(), &g_ps_environment->memory());
    EXPECT_EQ(interpreter->printers.get(), &g_ps_environment->printer_list());
    EXPECT_EQ(interpreter->text_out.get(), &g_ps_environment->text_out());
    EXPECT_EQ(interpreter->command.get(), &g_ps_environment->command());

    interpreter->answer = false;
    // The same interpreter can be attached again, and its refusal comes back as the answer of
    // attach.
    EXPECT_FALSE(g_ps_environment->attach(InterfacePtr<IHvPostScriptRIP>(interpreter)));

    // The interpreter's references outlive the environment.
    destroy_ps_environment();
    EXPECT_EQ(g_ps_environment, nullptr);
    // The command still works because the interpreter's reference keeps it alive. A null result
    // pointer is allowed when only the answer matters.
    EXPECT_EQ(interpreter->command->Execute("Tz_Startup", nullptr, 0), true);
    // This gives up the last reference to the interpreter, and with it the four it holds, so it
    // has to follow the call through its command.
    interpreter->Release();
}

// The option model offers the RGB spaces the interpreter defined, while the
// environment stands.
TEST_F(EnvironmentFixture, TheOptionModelOffersTheRGBSpacesTheInterpreterDefined) {
    ASSERT_TRUE(create_ps_environment(sources));
    ASSERT_TRUE(g_ps_environment->command().Execute("TzDefineRGBSpace srgb sRGB", nullptr, 0));
    ASSERT_TRUE(
        g_ps_environment->command().Execute("TzDefineRGBSpace adobe Adobe RGB (1998)", nullptr, 0));
    std::vector<std::wstring> names;
    // The names arrive as wide text in the order they were defined, with the keys left out.
    get_option_sources()->list_rgb_spaces(names);
    EXPECT_EQ(names, (std::vector<std::wstring>{L"sRGB", L"Adobe RGB (1998)"}));

    destroy_ps_environment();
    // The list still holds two names going in, so the call has to clear it; get_rgb_space_names on
    // the command appends instead.
    get_option_sources()->list_rgb_spaces(names);
    EXPECT_TRUE(names.empty()) << "the colour library's lists serve again";
}

// The page marks and the control-scale lists read a scale's facts from its
// file while the environment stands; a file that is not EPS says so.
TEST_F(EnvironmentFixture, ControlScalesAreReadFromTheirFilesWhileTheEnvironmentStands) {
    // No reader may be in place beforehand, or finding one later would not show that creating the
    // environment installed it.
    ASSERT_EQ(get_eps_facts_reader(), nullptr);
    ASSERT_TRUE(create_ps_environment(sources));
    const std::filesystem::path folder = program.path() / "psfs" / "CMYKControlScales";
    std::filesystem::create_directories(folder);
    test_support::write_file(folder / "Strip.eps",
                             "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 10 10 110 60\n"
                             "%%Title: Strip A\n%%EndComments\n");
    test_support::write_file(folder / "Notes.txt", "a scale of ours\n");
    IEpsFactsReader* reader = get_eps_facts_reader();
    ASSERT_NE(reader, nullptr);

    // The box is read as left, bottom, right and top, so "10 10 110 60" is 100 wide and 50 high.
    // The title is the text after "%%Title:" without the leading space.
    const EpsFacts strip = reader->read_eps_facts((folder / "Strip.eps").wstring());
    EXPECT_TRUE(strip.is_eps);
    EXPECT_EQ((std::vector<double>{strip.llx, strip.lly, strip.urx, strip.ury}),
              (std::vector<double>{10, 10, 110, 60}));
    EXPECT_EQ(strip.title, "Strip A");
    // The name plays no part in this check's reason: the text lacks the "%!PS-Adobe" header that
    // Strip.eps begins with.
    EXPECT_FALSE(reader->read_eps_facts((folder / "Notes.txt").wstring()).is_eps);

    destroy_ps_environment();
    EXPECT_EQ(get_eps_facts_reader(), nullptr);
}

TEST_F(EnvironmentFixture, TheCoresStartUpReachesTheEnvironment) {
    CoreParts parts;
    install_ps_environment_parts(parts);
    auto* interpreter = new HvObject<RecordingInterpreter>();
    // The functions are already installed, but with no environment made yet attach has to answer
    // false.
    EXPECT_FALSE(parts.attach_ps_environment(InterfacePtr<IHvPostScriptRIP>(interpreter)));
    ASSERT_TRUE(parts.create_ps_environment());
    EXPECT_TRUE(parts.attach_ps_environment(InterfacePtr<IHvPostScriptRIP>(interpreter)));
    EXPECT_EQ(interpreter->memory.get(), &g_ps_environment->memory());
    // Destroying through the parts clears the same global pointer as the direct call does.
    parts.destroy_ps_environment();
    EXPECT_EQ(g_ps_environment, nullptr);
    interpreter->Release();
}

} // namespace
