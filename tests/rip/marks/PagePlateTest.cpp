// The queue of a job's plates and the plate each page takes from it.

#include "MarkFixture.h"

#include "rip/marks/PagePlate.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using namespace marks_test;

// Gives the queue the find_interface that HvObject needs. The unknown interface is answered
// through ISeparationsQueue, and other names are left to queue_interface.
class Queue : public StdSeparationsQueue {
public:
    void* find_interface(const char* const& name) {
        if (is_unknown_interface(name))
            return static_cast<ISeparationsQueue*>(this);
        return queue_interface(name);
    }
};

// A form feed alone does not mark the job as separated; the first plate name does. The mark
// outlives the entries, so a drained queue still reports separations, and only Clear() drops it,
// together with what is still queued.
TEST(SeparationsQueueTest, APlateNameMarksTheJobSeparatedUntilCleared) {
    auto queue = make<Queue>();
    queue->Push("\f");
    EXPECT_FALSE(queue->HasSeparations());
    queue->Push("Cyan");
    EXPECT_TRUE(queue->HasSeparations());
    EXPECT_EQ("\f", queue->PopFront());
    EXPECT_EQ("Cyan", queue->PopFront());
    // Popping an empty queue gives an empty string and does not fail.
    EXPECT_EQ("", queue->PopFront());
    EXPECT_TRUE(queue->HasSeparations());
    queue->Push("Magenta");
    queue->Clear();
    EXPECT_FALSE(queue->HasSeparations());
    EXPECT_EQ("", queue->PopFront());
}

// The processor pushes while the interpreter's callbacks pop: every plate
// arrives once and in order.
TEST(SeparationsQueueTest, PushAndPopFromTwoThreads) {
    auto queue = make<Queue>();
    constexpr int plates = 2000;
    std::thread pusher([&] {
        for (int i = 0; i < plates; ++i)
            queue->Push(std::to_string(i));
    });
    std::vector<std::string> popped;
    // An empty string means that nothing has arrived yet, so the loop asks again. This works
    // because no pushed name is empty, and it ends once 2000 names are in.
    while (popped.size() < plates) {
        std::string plate = queue->PopFront();
        if (!plate.empty())
            popped.push_back(std::move(plate));
    }
    pusher.join();
    for (int i = 0; i < plates; ++i)
        ASSERT_EQ(std::to_string(i), popped[static_cast<size_t>(i)]);
    EXPECT_TRUE(queue->HasSeparations());
}

// The expected plate lists whether the job is separated, the plate's name, and whether it carries
// the frame.
struct PlateCase {
    const char* name;
    std::vector<std::string> queued;
    bool recombine;
    PagePlate expected;
};

// Without recombining, each named plate here carries the frame, spot colours included. With it,
// Black does and Cyan does not. A composite page counts as a frame plate too.
const PlateCase plate_cases[] = {
    {"composite_job", {}, false, {false, "", true}},
    {"markers_are_skipped", {"\f", "\f", "Magenta"}, false, {true, "Magenta", true}},
    {"recombined_cyan", {"Cyan"}, true, {true, "Cyan", false}},
    {"recombined_black", {"Black"}, true, {true, "Black", true}},
    {"spot_plate", {"PANTONE 185 C"}, false, {true, "PANTONE 185 C", true}},
    {"queue_ran_out", {"Cyan", "\f"}, false, {true, "Cyan", true}},
};

TEST(PagePlateTest, TakesThePlateOfThePage) {
    for (const PlateCase& c : plate_cases) {
        SCOPED_TRACE(c.name);
        auto queue = make<Queue>();
        auto page = make<FakePageDevice>();
        page->recombine = c.recombine;
        for (const std::string& entry : c.queued)
            queue->Push(entry);
        const PagePlate plate = take_page_plate(*queue.get(), *page.get());
        EXPECT_EQ(c.expected.separated, plate.separated);
        EXPECT_EQ(c.expected.name, plate.name);
        EXPECT_EQ(c.expected.frame_plate, plate.frame_plate);
    }
}

// The first page uses up the only plate. The job still counts as separated, so the second page is
// not taken for a composite one: it has no name and carries no frame, unlike a page whose queue
// never held a plate.
TEST(PagePlateTest, AQueueThatRanOutGivesAnUnnamedPlate) {
    auto queue = make<Queue>();
    auto page = make<FakePageDevice>();
    queue->Push("Cyan");
    take_page_plate(*queue.get(), *page.get());
    const PagePlate plate = take_page_plate(*queue.get(), *page.get());
    EXPECT_TRUE(plate.separated);
    EXPECT_EQ("", plate.name);
    EXPECT_FALSE(plate.frame_plate);
}

} // namespace
