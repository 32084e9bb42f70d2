// The engine library bound and driven through VEKLinker, over the fake
// engine, whose journal shows every call the binding makes.
#include "Win/platform/WinVEKLinkerImp.h"

#include "colour/VEKEngineFactory.h"
#include "colour/VEKLinker.h"
#include "foundation/HvObject.h"
#include "foundation/InterfacePtr.h"
#include "foundation/TextCatalogue.h"
#include "foundation/osl_exception.h"
#include "platform/Unicode.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedStage.h"
#include "support/engines/VekEngines.h"
#include "support/plugins/TestPlugins.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <dlfcn.h>
#include <fstream>
#include <sstream>

namespace {

using test_support::FakeVekJournal;
using test_support::ScriptedStage;
using test_support::VekEngine;

// Splits at line ends. A final line end adds no empty entry, and an empty text gives an empty
// list, so whole journals can be compared.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

class WinVEKLinkerImpTest : public ::testing::Test {
protected:
    // Opened before any test body runs, since the failure test compares the exception's text with
    // the catalogue's.
    WinVEKLinkerImpTest() { EXPECT_TRUE(test_support::open_english_catalogue()); }

    // A fake engine in the program folder, its construction's calls cleared
    // from the journal.
    struct Bound {
        // The order of the members matters: the journal's initialiser puts the library into the
        // folder, and only then is the engine constructed, which loads it. The linker, declared
        // last, goes first, so the engine it points to is still there when it is destroyed.
        explicit Bound(const test_support::ScopedProgramFolder& folder)
            : journal(test_support::install_vek_engine(folder.path(), VekEngine::fake)) {
            linker.implementation = &engine;
            journal.clear();
        }
        FakeVekJournal journal;
        WinVEKLinkerImp engine;
        VEKLinker linker;
    };

    // GoogleTest builds a new fixture for each test, so each one gets its own folder and its own
    // copy of the library.
    test_support::ScopedProgramFolder folder_;
};

TEST_F(WinVEKLinkerImpTest, LoadingSetsTheEngineDefaultsInOrder) {
    // Has to come before the engine below, whose constructor looks for the library in the program
    // folder.
    FakeVekJournal journal(test_support::install_vek_engine(folder_.path(), VekEngine::fake));
    const WinVEKLinkerImp engine;
    const std::string program = folder_.path().string();
    // The whole journal is compared, so an extra, missing or moved call fails the test. The
    // preferences are saved last, after the values and both paths have been set.
    EXPECT_EQ(lines(journal.text()), (std::vector<std::string>{
                                         "vekSetBlackGenerationChoice 0",
                                         "vekSetBlackGenerationGCRMode 5",
                                         "vekSetCustomGCRSliderLimit 85",
                                         "vekSetRetainIntegrity 0",
                                         "vekSetBlackAsBlackOnly 1",
                                         "vekSetBlackInkLimit 100",
                                         "vekSetTotalInkLimit 265",
                                         "vekSetLogErrorsOnly 1",
                                         "vekSetDisplayCMMProgressBar 1",
                                         "vekSetLaunchCPonCMMerror 0",
                                         "vekSetCachePath " + program + "/VEK/Cached Links",
                                         "vekSetCacheHistoryPath " + program + "/VEK",
                                         "vekSavePreferences",
                                     }));
}

// The engine is loaded once and kept: an instance's end never unloads it
// (its static destructors would run under another instance's link creation),
// and a later instance binds it without setting its defaults again.
TEST_F(WinVEKLinkerImpTest, TheEngineStaysLoadedFromItsFirstInstanceOn) {
    const std::filesystem::path file =
        test_support::install_vek_engine(folder_.path(), VekEngine::fake);
    { const WinVEKLinkerImp first; }
    // RTLD_NOLOAD never loads anything: it gives a handle only if the library is still in the
    // process, which is just the question here.
    void* still = dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD);
    EXPECT_NE(still, nullptr) << "unloaded with its last instance";
    // A handle got this way counts as one more reference, so it is given back.
    if (still != nullptr)
        dlclose(still);
    FakeVekJournal journal(file);
    // Removes the defaults that the first instance wrote, so that an empty journal below speaks
    // for the second one alone.
    journal.clear();
    WinVEKLinkerImp second;
    EXPECT_TRUE(second.is_loaded());
    EXPECT_EQ(journal.text(), "") << "the defaults were set when it was loaded";
}

TEST_F(WinVEKLinkerImpTest, AnEngineThatCannotBeBoundRaisesText185) {
    // Three stages at which binding can fail: no file at all, a library that loads but lacks a
    // function, and a file that the loader cannot read. The caller sees the same exception and
    // text for each.
    const struct {
        const char* name;
        void (*install)(const std::filesystem::path& program);
    } cases[] = {
        {"no engine", [](const std::filesystem::path&) {}},
        {"an entry point missing",
         [](const std::filesystem::path& program) {
             test_support::install_vek_engine(program, VekEngine::fake_incomplete);
         }},
        {"no library",
         [](const std::filesystem::path& program) {
             std::filesystem::create_directories(program / "VEK");
             std::ofstream(program / "VEK" / "ZelAPIVEK.so") << "not a library";
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder for each case, so that nothing installed for one is found by the next; it takes
        // the place of the fixture's folder for this round.
        const test_support::ScopedProgramFolder folder;
        c.install(folder.path());
        // Caught by hand and not with EXPECT_THROW, because the text of the exception is checked
        // as well.
        try {
            WinVEKLinkerImp engine;
            ADD_FAILURE() << "the engine loaded";
        } catch (const osl_runtime_error& e) {
            EXPECT_EQ(e.what(), get_text(vek_not_loaded_text));
            // Without this, two empty texts would pass the comparison above if the catalogue had
            // no such entry.
            EXPECT_FALSE(e.what().empty());
        }
    }
}

TEST_F(WinVEKLinkerImpTest, IntentsOutsideTheFourReachTheEngineAsPerceptual) {
    Bound b(folder_);
    // 0 to 3 pass through unchanged; anything below or above, such as -1, 4 or 100, becomes 0.
    const struct {
        int32_t intent, reaches;
    } cases[] = {{-1, 0}, {0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 0}, {100, 0}};
    for (const auto& c : cases) {
        // Leaves only this round's calls, so the search below cannot find the creation of an
        // earlier round.
        b.journal.clear();
        EXPECT_EQ(
            b.linker.create_link({L"Short Run Color", L"/colour/Bond Paper"}, c.intent, nullptr),
            0);
        const auto journal = lines(b.journal.text());
        // Searched for and not taken by position: from the second round on, the old link is still
        // there and its deletion is written first.
        const auto created =
            std::find_if(journal.begin(), journal.end(),
                         [](const std::string& line) { return line.starts_with("vekLinkCreate"); });
        // The iterator is dereferenced next, so the test must stop here if no creation was
        // written.
        ASSERT_NE(created, journal.end());
        EXPECT_EQ(*created,
                  "vekLinkCreate Short Run Color|/colour/Bond Paper count=2 intents=1 intent=" +
                      std::to_string(c.reaches) + " tag=111")
            << "intent " << c.intent;
    }
}

TEST_F(WinVEKLinkerImpTest, ANewLinkReplacesTheOldOneAndAFailureLeavesNone) {
    Bound b(folder_);
    EXPECT_EQ(b.linker.create_link({L"A"}, 0, nullptr), 0);
    // Makes the fake engine fail the next creation.
    b.journal.script(false, 0);
    EXPECT_EQ(b.linker.create_link({L"B"}, 0, nullptr), 1);
    uint8_t pixel[4] = {};
    // With no link left, the conversion still reaches the engine, with link 0, and its failure
    // comes back as false.
    EXPECT_FALSE(b.linker.transform_colors_8(pixel, pixel, 1, 4, 4));
    // Link 1 is deleted before B is tried, not after B succeeds. That is why a failed creation
    // leaves no link at all and does not fall back to the old one.
    EXPECT_EQ(lines(b.journal.text()), (std::vector<std::string>{
                                           "vekLinkCreate A count=1 intents=1 intent=0 tag=111",
                                           "made 1",
                                           "vekLinkDelete 1",
                                           "vekLinkCreate B count=1 intents=1 intent=0 tag=111",
                                           "none",
                                           "vekLinkTransformColors 0 1030 1030 1 tag=222",
                                           "callback 1 1 222 -> 1",
                                       }));
}

TEST_F(WinVEKLinkerImpTest, ConversionsPassTheFormatCodeOfTheirSampleSize) {
    Bound b(folder_);
    ASSERT_EQ(b.linker.create_link({L"A"}, 0, nullptr), 0);
    // Drops the creation's lines, so the positions below count from the first conversion.
    b.journal.clear();
    uint8_t bytes[8] = {};
    uint16_t words[8] = {};
    EXPECT_TRUE(b.linker.transform_colors_8(bytes, bytes, 2, 4, 4));
    EXPECT_TRUE(b.linker.transform_colors_16(words, words, 2, 4, 3));
    const auto journal = lines(b.journal.text());
    // Each conversion writes two lines, its call and one callback, so the calls stand at 0 and 2.
    // An ASSERT, because those positions are read next.
    ASSERT_EQ(journal.size(), 4u);
    // Two pixels each time and the same link; the format code is 1030 for 8-bit samples and 2054
    // for 16-bit ones.
    EXPECT_EQ(journal[0], "vekLinkTransformColors 1 1030 1030 2 tag=222");
    EXPECT_EQ(journal[2], "vekLinkTransformColors 1 2054 2054 2 tag=222");
}

TEST_F(WinVEKLinkerImpTest, AChainOfMoreThanTenProfilesIsRefusedBeforeTheEngine) {
    Bound b(folder_);
    // Round brackets, to get ten and eleven copies of the name. Ten is the longest chain accepted,
    // so the pair tests both sides of the limit.
    const std::vector<std::wstring> ten(10, L"P"), eleven(11, L"P");
    EXPECT_EQ(b.linker.create_link(ten, 0, nullptr), 0);
    b.journal.clear();
    EXPECT_EQ(b.linker.create_link(eleven, 0, nullptr), 1);
    // The refusal still deletes the link made from ten profiles, so the linker holds none
    // afterwards, and no creation call follows.
    EXPECT_EQ(lines(b.journal.text()), std::vector<std::string>{"vekLinkDelete 1"});
}

TEST_F(WinVEKLinkerImpTest, AStopBeforeTheFirstCallbackIsAnsweredOnce) {
    Bound b(folder_);
    // The next creation succeeds and makes three callbacks.
    b.journal.script(true, 3);
    const std::atomic<bool> stopping{true};
    // Set before the creation starts, so the very first callback already finds the stop.
    vek_cancel_flag = &stopping;
    // Still 0, because the fake engine was told to succeed whatever the callbacks answer.
    EXPECT_EQ(b.linker.create_link({L"A"}, 0, nullptr), 0);
    // The pointer is cleared by then, so it does not go on pointing at this test's local flag, and
    // a later creation does not see an old request.
    EXPECT_EQ(vek_cancel_flag.load(), nullptr);
    const auto journal = lines(b.journal.text());
    ASSERT_EQ(journal.size(), 5u);
    // An answer of 0 asks the engine to stop. Only the first callback gives it; the second and
    // third answer 1 although the flag itself is still true.
    EXPECT_EQ(journal[1], "callback 3 1 111 -> 0");
    EXPECT_EQ(journal[2], "callback 3 2 111 -> 1");
    EXPECT_EQ(journal[3], "callback 3 3 111 -> 1");
}

// Another stage loading the engine while a device link is computed leaves
// that computation's stop request where it is.
TEST_F(WinVEKLinkerImpTest, AnEngineLoadedMeanwhileLeavesAPendingStopInPlace) {
    // Loads the engine first, so the instance below is one that joins a library already in use.
    Bound b(folder_);
    const std::atomic<bool> stopping{true};
    vek_cancel_flag = &stopping;
    const WinVEKLinkerImp another;
    EXPECT_EQ(vek_cancel_flag.load(), &stopping);
    // The pointer is shared by the whole process and the flag is local, so it must be cleared
    // before this test ends.
    vek_cancel_flag = nullptr;
}

TEST_F(WinVEKLinkerImpTest, LinkProgressReachesTheStageAndConversionsLeaveItAlone) {
    Bound b(folder_);
    InterfacePtr<ScriptedStage> stage(new HvObject<ScriptedStage>(ScriptedStage::pass_everything),
                                      false);
    // Four callbacks are asked for, hence 4 of 4 on the stage at the end.
    b.journal.script(true, 4);
    ASSERT_EQ(b.linker.create_link({L"A"}, 0, stage.get()), 0);
    EXPECT_EQ(stage->get_progress_done(), 4);
    EXPECT_EQ(stage->get_progress_total(), 4);
    // The stage is known to the callbacks only while a link is created.
    EXPECT_EQ(vek_progress_stage.load(), nullptr);

    // Values that no callback here would produce, so any change to them shows.
    stage->set_progress(1, 9);
    // Set by hand, so that the conversion's callback has a stage within reach and is seen to leave
    // it alone.
    vek_progress_stage = stage.get();
    uint8_t pixels[40] = {};
    EXPECT_TRUE(b.linker.transform_colors_8(pixels, pixels, 10, 4, 4));
    // Cleared before the stage goes, as the pointer is shared and does not keep it alive.
    vek_progress_stage = nullptr;
    EXPECT_EQ(stage->get_progress_done(), 1);
    EXPECT_EQ(stage->get_progress_total(), 9);
}

TEST_F(WinVEKLinkerImpTest, MakeVekEngineAnswersTheBindingOnceInstalled) {
    // This only puts the library file into the program folder; the function of the same name
    // called without arguments further down is the one that registers the binding.
    test_support::install_vek_engine(folder_.path(), VekEngine::fake);
    // An empty factory, so the test does not depend on what ran before it: the engine file is in
    // place, and making an engine still throws.
    set_vek_engine_factory({});
    EXPECT_THROW(make_vek_engine(), osl_runtime_error);
    install_vek_engine();
    const auto engine = make_vek_engine();
    EXPECT_TRUE(engine->is_loaded());
    // The factory belongs to the process, so it is emptied again for the tests that follow.
    set_vek_engine_factory({});
}

} // namespace
