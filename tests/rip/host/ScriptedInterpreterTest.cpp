// The PostScript processor in the running server's set-up: the environment
// made as start-up makes it, which makes itself the processors' job host,
// and the scripted interpreter plug-in loaded through the real loader and
// handed the environment. A job's pages, bands, frames and plates arrive in
// the order of its script; a PostScript error or a crash of the interpreter
// at a page fails the job; an interrupt stops a slow page.

#include "core/AppObjConstructor.h"
#include "core/PluginRegistry.h"
#include "core/ScopedSystemLog.h"
#include "core/contract/HvPluginContract.h"
#include "foundation/HvObject.h"
#include "foundation/ImageMessages.h"
#include "foundation/JobMessages.h"
#include "foundation/MessageQueue.h"
#include "foundation/NewPageMessage.h"
#include "foundation/PageMessages.h"
#include "foundation/RawDataMessage.h"
#include "foundation/StageMessages.h"
#include "foundation/TextCatalogue.h"
#include "platform/Unicode.h"
#include "rip/PSEnvironment.h"
#include "rip/PSProcessor.h"
#include "rip/PostScriptPageDeviceMessage.h"
#include "support/CollectingSink.h"
#include "support/FakeJobInfo.h"
#include "support/ProgramFolder.h"
#include "support/StageReports.h"
#include "support/plugins/TestPlugins.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

namespace {

using test_support::CollectingSink;
using test_support::FakeJobInfo;

constexpr int32_t job_id = 7;

RawDataMessage* raw_data(const std::string& bytes) {
    RawDataMessage::Block block(new uint8_t[bytes.size()]);
    std::memcpy(block.get(), bytes.data(), bytes.size());
    return new RawDataMessage(std::move(block), int32_t(bytes.size()));
}

// One downstream message as a word: "P<page>/<colour code>" a page begins,
// "L<first byte>" a line (its plane 4 for a separation), "F<planes>:<first
// byte>" a frame, "S<number>:<name>" and "s" a separation begins and ends,
// "E" a page ends, "J" the job ends.
std::string word_of(Message& message) {
    if (auto* page = dynamic_cast<PageBeginMessage*>(&message))
        return "P" + std::to_string(page->get_page_number()) + "/" +
               std::to_string(page->get_colour_space());
    if (auto* line = dynamic_cast<ImageLineMessage*>(&message)) {
        ImageData::Buffer bytes;
        if (line->get_format() == ImageData::format_cmyk)
            bytes = line->take_cmyk();
        else if (line->get_format() == ImageData::format_gray)
            bytes = line->take_gray();
        else
            bytes = line->get_separation(4);
        return bytes ? "L" + std::to_string(bytes[0]) : "L?";
    }
    if (auto* frame = dynamic_cast<ImageFrameMessage*>(&message))
        return "F" + std::to_string(frame->get_layout().planes) + ":" +
               std::to_string(frame->get_plane(0)[0]);
    if (auto* separation = dynamic_cast<SeparationBeginMessage*>(&message))
        return "S" + std::to_string(separation->get_separation_number()) + ":" +
               platform::to_utf8(separation->get_separation_name());
    if (dynamic_cast<SeparationEndMessage*>(&message) != nullptr)
        return "s";
    if (dynamic_cast<PageEndMessage*>(&message) != nullptr)
        return "E";
    if (dynamic_cast<JobEndMessage*>(&message) != nullptr)
        return "J";
    return {};
}

class ScriptedInterpreterTest : public ::testing::Test {
protected:
    ScriptedInterpreterTest() {
        EXPECT_TRUE(test_support::open_english_catalogue());
        test_support::install_scripted_interpreter(program.path());
        EXPECT_TRUE(create_ps_environment());
        std::vector<std::wstring> errors;
        EXPECT_TRUE(PluginRegistry::instance().load_folder(RIPAppObjConstructor::instance(),
                                                           L"ENGLISH", errors));
        std::vector<HvRegistration> found;
        PluginRegistry::instance().find_type(HvPostScriptRIPTypeName, found);
        EXPECT_EQ(found.size(), 1u);
        if (!found.empty())
            interpreter = create_plugin_object<IHvPostScriptRIP>(found.front());
        EXPECT_TRUE(interpreter && g_ps_environment != nullptr &&
                    g_ps_environment->attach(interpreter));
        job->job_id = job_id;
        job->document_path = L"/jobs/scripted.ps";
    }
    ~ScriptedInterpreterTest() override {
        // The interpreter lets go of what a job left it (a crashed job's
        // output holds its processor); then every processor lets go of the
        // interpreter, before the interpreter's library is unloaded. A stage's
        // thread drops its processor just after its DoneMessage, with no
        // event to tell.
        if (interpreter)
            interpreter->Shutdown();
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (const auto& processor : processors) {
            while (processor->reference_count() > 1 && std::chrono::steady_clock::now() < limit)
                std::this_thread::yield();
            EXPECT_EQ(processor->reference_count(), 1);
        }
        processors.clear();
        interpreter = nullptr;
        destroy_ps_environment();
        PluginRegistry::instance().unload_all();
    }

    // Runs the job's text through a new processor to its DoneMessage: the
    // words of what came downstream (word_of), and the text of the job's
    // failure, empty when none came. Frames are released as they come.
    std::wstring run(const std::string& text) {
        words.clear();
        InterfacePtr<MessageQueue> source(new HvObject<MessageQueue>(8), false);
        InterfacePtr<MessageQueue> out(new HvObject<MessageQueue>(16), false);
        InterfacePtr<HvObject<PSProcessor>> processor(new HvObject<PSProcessor>(), false);
        processor->set_id(3);
        processor->init(interpreter.get(), job.get());
        EXPECT_TRUE(processor->start(out.get(), source.get(), out.get()).started);
        source->put(new JobBeginMessage(0, job_id, L"/spool/job.ps"));
        for (size_t at = 0; at < text.size(); at += 64)
            source->put(raw_data(text.substr(at, 64)));
        source->put(new JobEndMessage());
        const std::wstring error =
            test_support::drain_processor_output(*out.get(), *reports.get(), [&](Message& message) {
                if (std::string word = word_of(message); !word.empty())
                    words += (words.empty() ? "" : " ") + word;
            });
        source->close();
        pages = processor->get_pages_begun();
        processors.push_back(processor);
        return error;
    }

    // This run's interpreter output log.
    std::string output_log() const {
        for (const auto& entry : std::filesystem::directory_iterator(program / "PS Logs"))
            if (entry.path().filename().string().starts_with("PS Out ")) {
                std::ifstream in(entry.path(), std::ios::binary);
                return std::string(std::istreambuf_iterator<char>(in),
                                   std::istreambuf_iterator<char>());
            }
        return {};
    }

    test_support::ScopedProgramFolder program;
    ScopedSystemLog log;
    InterfacePtr<IHvPostScriptRIP> interpreter;
    InterfacePtr<HvObject<FakeJobInfo>> job{new HvObject<FakeJobInfo>(), false};
    InterfacePtr<HvObject<CollectingSink>> reports{new HvObject<CollectingSink>(), false};
    std::vector<InterfacePtr<HvObject<PSProcessor>>> processors;
    std::string words;
    int32_t pages = 0;
};

TEST_F(ScriptedInterpreterTest, TheEnvironmentIsTheJobHostWhileItLives) {
    EXPECT_EQ(get_ps_job_host(), &g_ps_environment->job_host());
    destroy_ps_environment();
    EXPECT_EQ(get_ps_job_host(), nullptr);
    EXPECT_EQ(run("showpage\n"), L"PostScript RIP error: no PostScript environment");
}

// Anti-aliasing makes the host and the interpreter choose bands; without
// it the interpreter's tiny pages fit the frame area.
TEST_F(ScriptedInterpreterTest, PagesArriveAsTheScriptSaysInBandsAndFrames) {
    struct Case {
        const char* name;
        int32_t anti_aliasing;
        bool recombine;
        std::string script;
        std::string words;
    };
    const Case cases[] = {
        {"cmyk bands", 2, false, "%scripted size 3 4\n%scripted pages 2\n",
         "P1/4 L16 L17 L18 L19 E P2/4 L32 L33 L34 L35 E J"},
        {"grey bands, three lines", 2, false,
         "%scripted model grey\n%scripted size 5 3\nshowpage\n", "P1/1 L16 L17 L18 E J"},
        {"cmyk frames", 0, false, "showpage\n%%Page: 2 2\nshowpage\n",
         "P1/4 F4:16 E P2/4 F4:32 E J"},
        {"grey frame", 0, false, "%scripted model grey\nshowpage\n", "P1/1 F1:16 E J"},
        {"separations recombined in bands", 2, true,
         "%scripted size 2 2\n%scripted separations Cyan Spot\nshowpage\n",
         "P1/8 S0:Cyan L16 L17 s S1:Spot L20 L21 s E J"},
        {"separations apart in frames", 0, false, "%scripted separations Cyan Spot\nshowpage\n",
         "P1/1 F1:16 E P2/1 F1:20 E J"},
        {"nothing to render", 0, false, "%!PS\n", "J"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        job->anti_aliasing = c.anti_aliasing;
        job->recombine_separations = c.recombine;
        reports->take_all();
        EXPECT_EQ(run(c.script), L"");
        EXPECT_EQ(words, c.words);
        const int32_t page_begins = int32_t(std::count(c.words.begin(), c.words.end(), 'P'));
        EXPECT_EQ(pages, page_begins);
        EXPECT_EQ(reports->count<NewPageMessage>(), page_begins);
        // Once per job, before its first page.
        EXPECT_EQ(reports->count<PostScriptPageDeviceMessage>(), page_begins > 0 ? 1 : 0);
        if (page_begins > 0) {
            EXPECT_EQ(reports->wait_for<PostScriptPageDeviceMessage>()->is_frame_output(),
                      c.anti_aliasing == 0);
        }
    }
    // The job's id went to the shared command object and stays there.
    EXPECT_EQ(g_ps_environment->command().get_job_id(), job_id);
    EXPECT_EQ(g_ps_environment->text_out().get_error_handler(), nullptr);
}

TEST_F(ScriptedInterpreterTest, AFailureAtPageTwoFailsTheJobAfterPageOne) {
    struct Case {
        const char* name;
        std::string script;
        std::wstring error;
        bool fatal;
    };
    const Case cases[] = {
        // The blank before the report's closing "]%%" stays with the text.
        {"a PostScript error", "%scripted fatal 2 undefined\n%scripted pages 3\n",
         format_text1(644, L"undefined; OffendingCommand: showpage "), false},
        {"the interpreter crashes", "%scripted crash 2\n%scripted pages 3\n",
         L"Fatal PostScript error - 3", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        job->anti_aliasing = 2;
        EXPECT_EQ(run(c.script), c.error);
        // No job end: the job failed.
        EXPECT_EQ(words, "P1/4 L16 L17 L18 L19 E");
        if (c.fatal)
            log.expect_error_line(L"Initializer Error: \"Scheduler\" pointer is NULL.");
    }
    EXPECT_NE(output_log().find("%%[ Error: undefined; OffendingCommand: showpage ]%%\r\n"),
              std::string::npos);
}

// The pipeline interrupts the interpreter from its own thread while the
// processor's thread is inside the interpreter.
TEST_F(ScriptedInterpreterTest, AnInterruptStopsASlowPage) {
    struct Case {
        const char* name;
        int32_t anti_aliasing;
        std::string words;
    };
    // Page 2 stops where it waits (after its first band, or before its
    // frame); the rest of the job is ignored, and the job ends as usual.
    const Case cases[] = {
        {"bands", 2, "P1/4 L16 L17 L18 L19 E P2/4 L32 L33 J"},
        {"frames", 0, "P1/4 F4:16 E P2/4 J"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        job->anti_aliasing = c.anti_aliasing;
        reports->take_all();
        auto ran = std::async(std::launch::async, [&] {
            return run("%scripted slow 2\n%scripted pages 3\nshowpage\n");
        });
        EXPECT_TRUE(reports->wait_for_count<NewPageMessage>(2));
        interpreter->Interrupt();
        EXPECT_EQ(ran.get(), L"");
        EXPECT_EQ(words, c.words);
        EXPECT_EQ(pages, 2);
    }
    EXPECT_NE(output_log().find("%%[ Error: interrupt; OffendingCommand: interrupt ]%%\r\n"),
              std::string::npos);
}

} // namespace
