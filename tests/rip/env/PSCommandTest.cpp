// The host's private commands: the start-up file, the memory of one job as
// the shop's settings give it, a missing font reported as a warning of the
// job being ripped, and the RGB spaces the interpreter defines (locked,
// without duplicate keys).

#include "core/SchedulerLink.h"
#include "core/ScopedSystemLog.h"
#include "core/WinPrefImp.h"
#include "foundation/CKey.h"
#include "foundation/HvObject.h"
#include "foundation/SchedulerMessages.h"
#include "foundation/TextCatalogue.h"
#include "rip/RipPSCommand.h"
#include "support/CollectingSink.h"
#include "support/LogFixture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

namespace {

using test_support::CollectingSink;

// Each of the two objects starts with one reference, which the fixture owns and gives up in its
// destructor. Tests use them through plain pointers and must not release them.
struct CommandFixture : ::testing::Test {
    HvObject<RipPSCommand>* command = new HvObject<RipPSCommand>();
    HvObject<CollectingSink>* scheduler = new HvObject<CollectingSink>();

    CommandFixture() {
        test_support::open_english_catalogue();
        // The InterfacePtr takes a reference of its own here, separate from the one the fixture
        // gives up later.
        set_scheduler_queue(InterfacePtr<IMessageDest>(scheduler));
    }
    ~CommandFixture() override {
        // The queue is emptied first, so that nothing can be sent to the sink once the fixture has
        // let go of it.
        set_scheduler_queue({});
        scheduler->Release();
        command->Release();
    }

    // The answer and the result text ("(null)" for none).
    std::pair<bool, std::string> execute(const char* text) {
        // The starting value is neither null nor a usable address, so a command that leaves the
        // result unset cannot pass for one that answers null.
        char* result = reinterpret_cast<char*>(1);
        const bool answer = command->Execute(text, &result, 0);
        // The text is copied before FreeResult, which ends its life. FreeResult is also called
        // with null, for commands that give no text.
        std::string value = result == nullptr ? "(null)" : result;
        command->FreeResult(result);
        return {answer, value};
    }
};

TEST_F(CommandFixture, CommandsAndTheirAnswers) {
    struct Case {
        const char* command;
        bool answer;
        const char* result;
    };
    // Names must match in case and to the last character, so a trailing space is enough to refuse
    // Tz_Startup. A space definition needs a key and a display name: "sRGB" alone fails, and so
    // does a doubled space, which leaves the key empty. A valid definition answers true with a
    // null result, so the result alone does not tell success.
    const Case cases[] = {
        {"Tz_Startup", true, "stdcmd.ps"},
        {"Tz_Startup ", false, "(null)"},
        {"Tz_MissingFont", false, "(null)"},
        {"TzDefineRGBSpace sRGB", false, "(null)"},
        {"TzDefineRGBSpace  sRGB Standard", false, "(null)"},
        {"TzDefineRGBSpace sRGB Standard RGB", true, "(null)"},
        {"tz_startup", false, "(null)"},
        {"", false, "(null)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const auto [answer, result] = execute(c.command);
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(result, c.result);
    }
    // Tz_MissingFont without a font name must not send a warning either.
    EXPECT_EQ(scheduler->count<Message>(), 0);
}

// Without the setting the interpreter keeps its own bound; with it, the
// interpreter is told the bytes; a setting too small to start in is said to
// be wrong and counts as none.
TEST_F(CommandFixture, JobMemoryIsTheShopsSettingWhenItHasOne) {
    test_support::ScopedRegistry registry;
    ScopedSystemLog log;
    EXPECT_EQ(execute("Tz_JobMemory"), std::make_pair(false, std::string("(null)")))
        << "no setting";
    // The setting is in megabytes and the result in bytes: 64 * 1048576 = 67108864 is the smallest
    // accepted. 4096 * 1048576 = 4294967296 is one more than 32 bits can hold, so the product has
    // to be formed in 64 bits.
    struct Case {
        int32_t megabytes;
        bool answer;
        const char* result;
    } cases[] = {{4096, true, "4294967296"},
                 {64, true, "67108864"},
                 {63, false, "(null)"},
                 {-1, false, "(null)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.megabytes);
        CKey settings;
        settings.open(platform::HKEY_LOCAL_MACHINE, WinPrefImp::settings_key);
        // The value is overwritten in each round while the command object stays the same, so the
        // command has to read the setting anew on each call.
        settings.set_value(L"PostScriptJobMemory", c.megabytes);
        EXPECT_EQ(execute("Tz_JobMemory"), std::make_pair(c.answer, std::string(c.result)));
        if (!c.answer)
            log.expect_error_line(L"PostScriptJobMemory " + std::to_wstring(c.megabytes) +
                                  L" is below 64 MB; the interpreter keeps its own bound.");
    }
}

TEST_F(CommandFixture, MissingFontIsAWarningOfTheJobBeingRipped) {
    command->set_job_id(42);
    // The answer is false although a warning goes out, so it says nothing about whether the
    // message was sent.
    EXPECT_EQ(execute("Tz_MissingFont Futura-Bold"), std::make_pair(false, std::string("(null)")));
    auto* warning = scheduler->wait_for<AddJobWarningMessage>();
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(warning->get_text(), format_text1(869, L"Futura-Bold"));
    EXPECT_EQ(warning->get_job_id(), 42);
    EXPECT_EQ(warning->get_origin(), -1);
    EXPECT_TRUE(warning->is_pass_through());
    EXPECT_EQ(scheduler->count<Message>(), 1);
}

TEST_F(CommandFixture, RgbSpacesKeepTheirOrderAndWholeDisplayNames) {
    // The key ends at the first space after it, and the rest of the line is the display name,
    // spaces and brackets included.
    EXPECT_TRUE(execute("TzDefineRGBSpace AdobeRGB Adobe RGB (1998)").first);
    EXPECT_TRUE(execute("TzDefineRGBSpace sRGB sRGB IEC61966-2.1").first);
    // A key defined again keeps its first display name.
    EXPECT_TRUE(execute("TzDefineRGBSpace sRGB Other").first);

    // The entry already in the list must survive, because the names are appended and the list is
    // not cleared.
    std::vector<std::string> names{"before"};
    command->get_rgb_space_names(names);
    EXPECT_EQ(names, (std::vector<std::string>{"before", "Adobe RGB (1998)", "sRGB IEC61966-2.1"}));
    // The lookup goes from the whole display name to the key. A mere beginning such as "Adobe"
    // gives an empty string, and so does "Other", which was answered with true but not stored.
    EXPECT_EQ(command->find_rgb_space("Adobe RGB (1998)"), "AdobeRGB");
    EXPECT_EQ(command->find_rgb_space("Adobe"), "");
    EXPECT_EQ(command->find_rgb_space("Other"), "");
}

TEST_F(CommandFixture, SpacesDefinedWhileTheListIsReadStayWhole) {
    // Jobs define spaces on the processor's thread while the job options
    // read them on another; without the lock this races.
    std::thread interpreter([&] {
        for (int i = 0; i < 200; ++i) {
            const std::string text =
                "TzDefineRGBSpace k" + std::to_string(i) + " Space " + std::to_string(i);
            command->Execute(text.c_str(), nullptr, 0);
            // Defining k0 again in every round must add nothing, or the names would no longer
            // match their positions.
            command->Execute("TzDefineRGBSpace k0 Space 0", nullptr, 0);
        }
    });
    for (int i = 0; i < 200; ++i) {
        std::vector<std::string> names;
        command->get_rgb_space_names(names);
        // A reading may catch any number of names from 0 to 200, but they must be the first ones
        // in order: entry n is "Space n".
        for (size_t n = 0; n < names.size(); ++n)
            ASSERT_EQ(names[n], "Space " + std::to_string(n));
    }
    interpreter.join();
    std::vector<std::string> names;
    command->get_rgb_space_names(names);
    EXPECT_EQ(names.size(), 200u);
}

TEST(StdPSCommand, HasNoSubstituteAndAnswersItsInterfaces) {
    auto* command = new HvObject<StdPSCommand>("start.ps");
    char* result = nullptr;
    EXPECT_FALSE(command->Execute("Tz_MissingFont Times", &result, 0));
    EXPECT_EQ(result, nullptr);
    EXPECT_TRUE(command->Execute("Tz_Startup", &result, 0));
    EXPECT_STREQ(result, "start.ps");
    command->FreeResult(result);
    // A successful query hands out a reference, which is released through the returned interface
    // before the command's own.
    void* face = command->QueryInterface(IHvPSCommand::interface_name);
    ASSERT_NE(face, nullptr);
    static_cast<IHvPSCommand*>(face)->Release();
    EXPECT_EQ(command->QueryInterface("IHvPSMemory"), nullptr);
    command->Release();
}

} // namespace
