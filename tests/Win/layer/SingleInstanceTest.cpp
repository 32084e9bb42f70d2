// One server per user: a second start finds the first through its lock and
// asks it to bring its window forward; without a window to show it is told
// so; a lock left by a process that is gone stands in no one's way.

#include "Win/layer/SingleInstance.h"

#include "WidgetTests.h"
#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <future>

namespace {

using Outcome = ui::SingleInstance::Outcome;

class SingleInstanceTest : public widget_test::WidgetTest {
protected:
    test_support::TempFolder folder;
    const std::string registry_file = (folder.path() / "registry.db").string();
    test_support::ScopedEnvironment registry{"VARONYX_REGISTRY", registry_file.c_str()};

    // A second start, on a thread of its own so the first can answer from
    // its event loop meanwhile.
    Outcome second_start() {
        std::future<Outcome> second = std::async(std::launch::async, [] {
            ui::SingleInstance instance(L"TheHalvionApp");
            return instance.claim([] { return true; });
        });
        while (second.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
            widget_test::process_events();
        return second.get();
    }
};

TEST_F(SingleInstanceTest, ASecondStartIsAnsweredByTheFirstWhetherItsWindowCameForward) {
    bool has_window = true;
    int asked = 0;
    ui::SingleInstance first(L"TheHalvionApp");
    ASSERT_EQ(first.claim([&] {
        ++asked;
        return has_window;
    }),
              Outcome::first);

    EXPECT_EQ(second_start(), Outcome::window_raised);
    has_window = false;
    EXPECT_EQ(second_start(), Outcome::no_window);
    EXPECT_EQ(asked, 2);
}

TEST_F(SingleInstanceTest, TheLockGoesWithItsHolder) {
    {
        ui::SingleInstance first(L"TheHalvionApp");
        ASSERT_EQ(first.claim([] { return true; }), Outcome::first);
    }
    ui::SingleInstance next(L"TheHalvionApp");
    EXPECT_EQ(next.claim([] { return true; }), Outcome::first);
}

} // namespace
