// The device-link stage run on its thread over the fake engine: the link it
// asks for, its progress and stop, how it ends, and the device-link slot it
// frees on every way out; and the conversion files it finds.
#include "engine/DeviceLinkCalculator.h"
#include "engine/DeviceLinkFiles.h"

#include "Win/platform/WinVEKLinkerImp.h"
#include "colour/DeviceLinkSlot.h"
#include "colour/VEKEngineFactory.h"
#include "foundation/HvObject.h"
#include "foundation/MessageQueue.h"
#include "foundation/StageMessages.h"
#include "foundation/TextCatalogue.h"
#include "foundation/osl_exception.h"
#include "platform/Unicode.h"
#include "support/CatalogueFixture.h"
#include "support/ProgramFolder.h"
#include "support/engines/VekEngines.h"
#include "support/plugins/TestPlugins.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

using test_support::FakeVekJournal;
using test_support::VekEngine;

constexpr int32_t job_id = 17;

class DeviceLinkCalculatorTest : public ::testing::Test {
protected:
    DeviceLinkCalculatorTest() {
        EXPECT_TRUE(test_support::open_english_catalogue());
        // Sets up the factory only. The engine is a file that test_support::install_vek_engine
        // puts into the program folder, so a test that skips that step runs with the engine
        // missing.
        install_vek_engine();
    }
    // The factory and the flag live beyond the fixture; a slot left taken would carry over into
    // the next test.
    ~DeviceLinkCalculatorTest() override {
        set_vek_engine_factory({});
        rip_busy_flag = 0;
    }

    // A stage of the chain holding job 17's slot.
    static InterfacePtr<DeviceLinkCalculator> calculator() {
        InterfacePtr<DeviceLinkCalculator> stage(new HvObject<DeviceLinkCalculator>(), false);
        stage->set_id(1);
        stage->set_profiles({L"Short Run Color", L"Bond Paper"}, 3);
        // Tells the stage which id to let go of; the tests set rip_busy_flag themselves. The stage
        // frees the flag only while it still holds this id, so a flag of 18 stays 18 when the
        // stage of job 17 ends.
        stage->hold_device_link_slot(job_id);
        return stage;
    }

    // Runs the stage to its end; the failure text it reported, if any.
    static std::optional<std::wstring> run(DeviceLinkCalculator& stage) {
        InterfacePtr<MessageQueue> reports(new HvObject<MessageQueue>(8), false);
        EXPECT_TRUE(stage.start(InterfacePtr<IMessageDest>(reports.get()), {}, {}).started);
        std::optional<std::wstring> failure;
        // get() waits, so the loop relies on a DoneMessage arriving however the stage ends. An
        // ExceptionMessage does not end it: its text is kept until the DoneMessage comes.
        for (;;) {
            std::unique_ptr<Message> message(reports->get());
            if (auto* error = dynamic_cast<ExceptionMessage*>(message.get()))
                failure = error->get_text();
            if (dynamic_cast<DoneMessage*>(message.get()))
                return failure;
        }
    }

    test_support::ScopedProgramFolder folder_;
};

TEST_F(DeviceLinkCalculatorTest, TheStageEndsEachWayWithTheSlotFree) {
    const struct {
        const char* name;
        std::optional<VekEngine> engine;
        bool makes_link;
        int32_t holder_before;
        bool fails;
        int32_t holder_after;
    } cases[] = {
        {"link made", VekEngine::fake, true, job_id, false, 0},
        // The RIP meets a missing link when it asks for it itself.
        {"no link made", VekEngine::fake, false, job_id, false, 0},
        {"no engine", std::nullopt, true, job_id, true, 0},
        {"an incomplete engine", VekEngine::fake_incomplete, true, job_id, true, 0},
        {"the slot went to another job", VekEngine::fake, true, 18, false, 18},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each case keeps an engine file of an earlier case from being found;
        // "no engine" follows two cases that install one.
        const test_support::ScopedProgramFolder folder;
        std::optional<FakeVekJournal> journal;
        if (c.engine) {
            const auto file = test_support::install_vek_engine(folder.path(), *c.engine);
            if (*c.engine == VekEngine::fake) {
                journal.emplace(file);
                // The second argument is the number of progress steps the engine reports, so 3
                // here is what both progress counters must show below.
                journal->script(c.makes_link, 3);
            }
        }
        rip_busy_flag = c.holder_before;
        const auto stage = calculator();
        const auto failure = run(*stage.get());
        EXPECT_EQ(failure.has_value(), c.fails);
        if (c.fails && failure) {
            EXPECT_EQ(*failure, get_text(vek_not_loaded_text));
        }
        // The stage is still referenced here, so the end of its run freed the slot, not its
        // release.
        EXPECT_EQ(rip_busy_flag.load(), c.holder_after) << "freed when the body ends";
        if (journal) {
            EXPECT_NE(journal->text().find(
                          "vekLinkCreate Short Run Color|Bond Paper count=2 intents=1 intent=3"),
                      std::string::npos);
            EXPECT_EQ(stage->get_progress_done(), 3);
            EXPECT_EQ(stage->get_progress_total(), 3);
        }
    }
}

TEST_F(DeviceLinkCalculatorTest, AStopOfThePipelineStopsTheEngineOnce) {
    FakeVekJournal journal(test_support::install_vek_engine(folder_.path(), VekEngine::fake));
    journal.script(false, 2);
    rip_busy_flag = job_id;
    const auto stage = calculator();
    // The stop comes before the run, and the stage must remember it. With two steps scripted the
    // engine calls back twice and is answered 0, then 1, though on_stop was called once. A stop is
    // no failure, so run() returns no text.
    stage->on_stop();
    EXPECT_EQ(run(*stage.get()), std::nullopt);
    const std::string text = journal.text();
    EXPECT_NE(text.find("callback 2 1 111 -> 0\ncallback 2 2 111 -> 1\n"), std::string::npos)
        << text;
    EXPECT_EQ(rip_busy_flag.load(), 0);
}

TEST_F(DeviceLinkCalculatorTest, AStageThatNeverRanFreesTheSlotWhenReleased) {
    rip_busy_flag = job_id;
    // The returned pointer is discarded, so the stage loses its last reference at the end of this
    // statement, without start() having been called.
    calculator();
    EXPECT_EQ(rip_busy_flag.load(), 0);
}

TEST_F(DeviceLinkCalculatorTest, AnEmptyChainIsRefused) {
    InterfacePtr<DeviceLinkCalculator> stage(new HvObject<DeviceLinkCalculator>(), false);
    try {
        // The chain is checked as it is set, before the stage is started, so the error reaches the
        // caller directly and not as a message.
        stage->set_profiles({}, 0);
        ADD_FAILURE() << "accepted";
    } catch (const osl_logic_error& e) {
        EXPECT_EQ(e.what(), L"DeviceLinkCalculator initialized with no profiles");
    }
}

TEST(DeviceLinkFilesTest, ConversionFilesAreFoundByPrinterTypeAndMediaClassInsideTheirFolder) {
    const test_support::ScopedProgramFolder folder;
    const auto conversions = folder.colour("Conversions");
    test_support::write_file(conversions, "PrinterA_Bond", "conversion");
    // A decoy with the same file name, printer type and media class joined by an underscore.
    // "../ICCDeviceLinks/PrinterA" with "Bond" would lead to it, so that case tests the refusal of
    // the path and not the lack of a file.
    test_support::write_file(folder.colour("ICCDeviceLinks"), "PrinterA_Bond",
                             "outside the folder");
    const struct {
        const char* name;
        std::wstring second, first;
        bool found;
    } cases[] = {
        {"present", L"Bond", L"PrinterA", true},
        {"another media class", L"Film", L"PrinterA", false},
        {"a path in the printer type", L"Bond", L"../ICCDeviceLinks/PrinterA", false},
        {"the server's parent notation", L"Bond", L"::ICCDeviceLinks:PrinterA", false},
        {"a separator in the media class", L"Bond/..", L"PrinterA", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::wstring path = L"untouched";
        // The media class goes first and the printer type second, the reverse of their order in
        // the file name. Both are wide strings, so a swap would still compile. On a miss the path
        // must keep its old value.
        EXPECT_EQ(find_device_link_file(c.second, c.first, path), c.found);
        if (c.found) {
            EXPECT_TRUE(std::filesystem::equivalent(platform::to_utf8(path),
                                                    conversions / "PrinterA_Bond"));
        } else {
            EXPECT_EQ(path, L"untouched");
        }
    }
}

} // namespace
