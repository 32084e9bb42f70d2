// The engine library as the server uses it: loaded from the program folder
// by WinVEKLinkerImp and driven through VEKLinker, with the cache in
// VEK/Cached Links, progress on a stage and a stop through the pipeline's
// flag.
#include "EngineFixture.h"

#include "Win/platform/WinVEKLinkerImp.h"
#include "colour/VEKLinker.h"
#include "foundation/HvObject.h"
#include "foundation/InterfacePtr.h"
#include "support/ScriptedStage.h"
#include "support/engines/VekEngines.h"

namespace vek_test {
namespace {

using test_support::ScriptedStage;

class VekThroughTheBindingTest : public EngineFixture {
protected:
    // The library has to be in the program folder before the binding is constructed. The linker
    // gets a plain pointer, and engine_ is declared before linker_ so that it is destroyed after
    // it.
    VekThroughTheBindingTest() {
        test_support::install_vek_engine(folder_.path(), test_support::VekEngine::real);
        engine_ = std::make_unique<WinVEKLinkerImp>();
        linker_.implementation = engine_.get();
    }

    std::unique_ptr<WinVEKLinkerImp> engine_;
    VEKLinker linker_;
};

TEST_F(VekThroughTheBindingTest, AJobsLinkIsMadeCachedAndConvertsAsTheEngineDoes) {
    InterfacePtr<ScriptedStage> stage(new HvObject<ScriptedStage>(ScriptedStage::pass_everything),
                                      false);
    ASSERT_EQ(linker_.create_link({L"Short Run Color", L"Bond Paper"}, 1, stage.get()), 0);
    EXPECT_EQ(stage->get_progress_total(), 83521);
    EXPECT_EQ(stage->get_progress_done(), 83521);
    EXPECT_EQ(cached_files(), 1u) << "in the folder the server names";

    std::vector<uint8_t> page(4 * 50000), direct;
    for (size_t i = 0; i < page.size(); ++i)
        page[i] = uint8_t(i * 131);
    // Copied before the conversion below overwrites page, so both routes start from the same
    // input.
    direct = page;
    ASSERT_TRUE(linker_.transform_colors_8(page.data(), page.data(), 50000, 4, 4));
    // The same names and intent as the job's link, made directly through the engine, so the two
    // pages must agree byte for byte.
    const auto link = make_link({"Short Run Color", "Bond Paper"}, 1);
    ASSERT_TRUE(link->convert(direct.data(), vek::format_8_bit, direct.data(), vek::format_8_bit,
                              50000, {}));
    EXPECT_EQ(page, direct);
}

TEST_F(VekThroughTheBindingTest, AStopOfThePipelineEndsTheComputation) {
    const std::atomic<bool> stopping{true};
    // Set before the link is asked for, so the computation finds the stop already raised.
    vek_cancel_flag = &stopping;
    EXPECT_EQ(linker_.create_link({L"Short Run Color", L"Bond Paper"}, 0, nullptr), 1);
    // The call itself has to clear the pointer. The flag is a local of this test, and a pointer
    // left behind would dangle once the test returns.
    EXPECT_EQ(vek_cancel_flag.load(), nullptr);
    // A stopped computation must not leave a partial link for a later job to find.
    EXPECT_EQ(cached_files(), 0u);
}

} // namespace
} // namespace vek_test
