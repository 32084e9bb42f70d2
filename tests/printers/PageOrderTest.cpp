// The standard page order: the sequences of every mode, as a table.
#include "printers/StdPageOrder.h"

#include "foundation/HvObject.h"
#include "foundation/InterfacePtr.h"
#include "printers/PrintJobInfo.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using print_test::PrintJobInfo;

// Runs StdPageOrder through IHvPageOrder and compares what Next answers with a table. Each row
// sets the job's pages, copies, collation and direction; the parameterised test asks
// NeedsPageCount, calls Begin with the job and then takes as many answers as the row lists. An
// answer of -1 is the end of the sequence. A separate test covers the object before Begin, its
// interface lookup and a second Begin.
struct OrderCase {
    const char* name;
    int32_t pages;
    int32_t copies;
    bool collate;
    bool reverse;
    bool needs_count;
    // The first answers of Next; a sequence that runs on is cut short here.
    std::vector<int32_t> sequence;
};

// The rows that need the page count are the ones that end in -1. With 3 pages and 2 collated
// copies the order must know that 3 is the last page to go back to 1, while uncollated forward
// copies just go on to 4, 4.
const OrderCase order_cases[] = {
    {"EachPageTwiceRunsOnPastThePages", 3, 2, false, false, false, {1, 1, 2, 2, 3, 3, 4, 4}},
    {"CollatedCopiesRepeatTheJob", 3, 2, true, false, true, {1, 2, 3, 1, 2, 3, -1, -1}},
    {"ReverseRepeatsEachPageLastFirst", 3, 2, false, true, true, {3, 3, 2, 2, 1, 1, -1, -1}},
    {"CollatedReverseRepeatsTheJobLastFirst", 3, 2, true, true, true, {3, 2, 1, 3, 2, 1, -1, -1}},
    {"CollatedOneCopyNeedsNoCountAndRunsOn", 3, 1, true, false, false, {1, 2, 3, 4, 5}},
    {"OneCopyInReverse", 2, 1, false, true, true, {2, 1, -1}},
    {"NoCopiesPrintsEachPageOnce", 2, 0, false, false, false, {1, 2, 3}},
    {"NoCopiesInReverseKeepsTheLastPage", 2, 0, false, true, true, {2, 1, -1}},
    {"ReverseWithoutPagesEndsAtOnce", 0, 1, false, true, true, {-1, -1}},
};

class PageOrderTest : public ::testing::TestWithParam<OrderCase> {};

TEST_P(PageOrderTest, AnswersTheSequenceOfItsMode) {
    const OrderCase& c = GetParam();
    InterfacePtr<PrintJobInfo> job(new HvObject<PrintJobInfo>(), false);
    job->pages = c.pages;
    job->copies = c.copies;
    job->collate = c.collate;
    job->reverse = c.reverse;
    InterfacePtr<IHvPageOrder> order(new HvObject<StdPageOrder>(), false);
    EXPECT_EQ(order->NeedsPageCount(job.get()), c.needs_count);
    EXPECT_EQ(order->Begin(job.get()), c.needs_count);
    std::vector<int32_t> got;
    for (size_t i = 0; i < c.sequence.size(); ++i)
        got.push_back(order->Next());
    EXPECT_EQ(got, c.sequence);
}

INSTANTIATE_TEST_SUITE_P(Modes, PageOrderTest, ::testing::ValuesIn(order_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PageOrderObjectTest, AnswersItsInterfacesOnlyAndBeginsAnew) {
    InterfacePtr<IHvPageOrder> order(new HvObject<StdPageOrder>(), false);
    EXPECT_EQ(order->Next(), -1) << "nothing before Begin";
    void* unknown = order->QueryInterface(IHvUnknown::interface_name);
    ASSERT_NE(unknown, nullptr);
    // The lookup hands out a reference of its own, which has to be given back; order still holds
    // the object afterwards.
    static_cast<IHvUnknown*>(unknown)->Release();
    EXPECT_EQ(order->QueryInterface("IHvPage"), nullptr);

    InterfacePtr<PrintJobInfo> job(new HvObject<PrintJobInfo>(), false);
    job->pages = 1;
    job->reverse = true;
    // The second round starts after the end was reached, so it passes only if Begin resets the
    // position.
    for (int round = 0; round < 2; ++round) {
        order->Begin(job.get());
        EXPECT_EQ(order->Next(), 1);
        EXPECT_EQ(order->Next(), -1);
    }
}

} // namespace
