// The front to the colour engine over an engine instance of the test's own:
// the locks each call takes, the device-link slot a link creation holds, and
// the stop request the engine's callback hands on once.
#include "colour/VEKLinker.h"

#include "colour/DeviceLinkSlot.h"

#include <gtest/gtest.h>

#include <functional>
#include <latch>
#include <stdexcept>
#include <thread>

namespace {

// Notes what the front has done by the time each call arrives.
class RecordingEngine : public VEKLinkerImp {
public:
    int32_t create_link(std::vector<std::wstring>, int32_t, StdPoG*) override {
        link_lock_depth = vek_link_lock.count();
        transform_lock_depth = vek_transform_lock.count();
        holder_during = rip_busy_flag.load();
        if (on_create)
            on_create();
        if (throws)
            throw std::runtime_error("engine failure");
        return result;
    }
    bool transform_colors_16(const uint16_t*, uint16_t*, int32_t, int32_t, int32_t) override {
        return transformed();
    }
    bool transform_colors_8(const uint8_t*, uint8_t*, int32_t, int32_t, int32_t) override {
        return transformed();
    }
    bool is_loaded() override { return true; }

    int32_t result = 0;
    bool throws = false;
    std::function<void()> on_create;
    int32_t link_lock_depth = -1, transform_lock_depth = -1, holder_during = -99;

private:
    bool transformed() {
        link_lock_depth = vek_link_lock.count();
        transform_lock_depth = vek_transform_lock.count();
        return true;
    }
};

class VEKLinkerTest : public ::testing::Test {
protected:
    VEKLinkerTest() { rip_busy_flag = 0; }
    ~VEKLinkerTest() override {
        rip_busy_flag = 0;
        vek_cancel_flag = nullptr;
    }
};

TEST_F(VEKLinkerTest, WithoutAnEngineEveryCallFailsBeforeTouchingALockOrTheSlot) {
    // Both locks held elsewhere: a call that took one would wait for ever.
    std::latch held(1), done(1);
    std::thread holder([&] {
        vek_link_lock.enter();
        vek_transform_lock.enter();
        held.count_down();
        done.wait();
        vek_transform_lock.leave();
        vek_link_lock.leave();
    });
    held.wait();
    rip_busy_flag = 12;
    VEKLinker linker;
    uint8_t bytes[4] = {};
    uint16_t words[4] = {};
    auto error_of = [](auto call) {
        try {
            call();
        } catch (VEKLinker::Error e) {
            return int(e);
        }
        return 0;
    };
    EXPECT_EQ(error_of([&] { linker.create_link({L"A"}, 0, nullptr); }), 1);
    EXPECT_EQ(error_of([&] { linker.transform_colors_8(bytes, bytes, 1, 4, 4); }), 1);
    EXPECT_EQ(error_of([&] { linker.transform_colors_16(words, words, 1, 4, 4); }), 1);
    EXPECT_EQ(rip_busy_flag.load(), 12);
    done.count_down();
    holder.join();
}

TEST_F(VEKLinkerTest, EachCallTakesItsOwnLockOnly) {
    RecordingEngine engine;
    VEKLinker linker;
    linker.implementation = &engine;
    linker.create_link({L"A"}, 0, nullptr);
    EXPECT_EQ(engine.link_lock_depth, 1);
    EXPECT_EQ(engine.transform_lock_depth, 0);
    uint8_t pixel[4] = {};
    EXPECT_TRUE(linker.transform_colors_8(pixel, pixel, 1, 4, 4));
    EXPECT_EQ(engine.link_lock_depth, 0);
    EXPECT_EQ(engine.transform_lock_depth, 1);
}

// A conversion goes on while another thread's link creation is in the
// engine: with one lock for both this would never end.
TEST_F(VEKLinkerTest, AConversionRunsWhileALinkIsMade) {
    RecordingEngine making, converting;
    std::latch inside(1), converted(1);
    making.on_create = [&] {
        inside.count_down();
        converted.wait();
    };
    VEKLinker first, second;
    first.implementation = &making;
    second.implementation = &converting;
    std::thread maker([&] { first.create_link({L"A"}, 0, nullptr); });
    inside.wait();
    uint16_t pixel[4] = {};
    EXPECT_TRUE(second.transform_colors_16(pixel, pixel, 1, 4, 4));
    converted.count_down();
    maker.join();
}

TEST_F(VEKLinkerTest, ALinkCreationHoldsAFreeSlotAndFreesOnlyWhatItTook) {
    const struct {
        const char* name;
        int32_t holder_before;
        int32_t result;
        bool throws;
        int32_t holder_during, holder_after;
    } cases[] = {
        {"slot free, link made", 0, 0, false, link_creation_holder, 0},
        {"slot free, no link", 0, 1, false, link_creation_holder, 0},
        {"slot free, the engine throws", 0, 0, true, link_creation_holder, 0},
        {"a job in state 6 holds it", 31, 0, false, 31, 31},
        {"a job in state 6 holds it, no link", 31, 1, false, 31, 31},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingEngine engine;
        engine.result = c.result;
        engine.throws = c.throws;
        VEKLinker linker;
        linker.implementation = &engine;
        rip_busy_flag = c.holder_before;
        int32_t result = -1;
        try {
            result = linker.create_link({L"A"}, 0, nullptr);
        } catch (const std::runtime_error&) {
            EXPECT_TRUE(c.throws);
        }
        if (!c.throws) {
            EXPECT_EQ(result, c.result);
        }
        EXPECT_EQ(engine.holder_during, c.holder_during);
        EXPECT_EQ(rip_busy_flag.load(), c.holder_after);
        EXPECT_EQ(vek_link_lock.count(), 0);
    }
}

// Two progress reports meet one stop request: exactly one of them is told
// to stop.
TEST_F(VEKLinkerTest, AStopRequestIsAnsweredToOneCallerOnly) {
    for (int round = 0; round < 200; ++round) {
        const std::atomic<bool> stopping{true};
        vek_cancel_flag = &stopping;
        std::latch start(2);
        int answers[2] = {-1, -1};
        auto call = [&](int i) {
            start.arrive_and_wait();
            answers[i] = vek_progress_callback(10, 1, vek::link_progress_tag);
        };
        std::thread a(call, 0), b(call, 1);
        a.join();
        b.join();
        ASSERT_EQ(answers[0] + answers[1], 1) << "round " << round;
        ASSERT_EQ(vek_cancel_flag.load(), nullptr);
    }
    EXPECT_EQ(vek_progress_callback(10, 1, vek::link_progress_tag), 1) << "no flag: go on";
}

// A stop of one job's device-link pipeline reaches that job's link creation
// only: another job's conversion running at the moment goes on, and a link
// creation waiting for the lock cannot see the flag before it holds it.
TEST_F(VEKLinkerTest, AStopReachesOnlyTheLinkCreationItBelongsTo) {
    const std::atomic<bool> stopping{true};
    vek_cancel_flag = &stopping;
    EXPECT_EQ(vek_progress_callback(100, 1, vek::transform_tag), 1);
    EXPECT_EQ(vek_cancel_flag.load(), &stopping) << "kept for its own creation";
    vek_cancel_flag = nullptr;

    RecordingEngine engine;
    const std::atomic<bool>* seen = nullptr;
    engine.on_create = [&] { seen = vek_cancel_flag.load(); };
    VEKLinker linker;
    linker.implementation = &engine;
    linker.create_link({L"A"}, 0, nullptr, &stopping);
    EXPECT_EQ(seen, &stopping) << "set once the lock is held";
}

} // namespace
