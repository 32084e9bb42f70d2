// Matching a page to its printer type's page sizes, and its printable area.

#include "MarkFixture.h"

#include "rip/marks/PrintableArea.h"

#include <gtest/gtest.h>

namespace {

using namespace marks_test;

TEST(PrintableAreaTest, MatchesWithinOnePointPreferringTheWantedFeed) {
    auto type = make<FakeTypeInfo>();
    type->page_sizes = {{612.4, 791.8, 600, 780, 6, 6, false},
                        {612.4, 791.8, 590, 770, 11, 11, true}};

    EXPECT_EQ(1, find_page_size_index(*type.get(), 612, 792, true));
    EXPECT_EQ(0, find_page_size_index(*type.get(), 612, 792, false));
    EXPECT_EQ(-1, find_page_size_index(*type.get(), 610, 792, false));
    EXPECT_EQ(-1, find_page_size_index(*type.get(), 612, 793.9, false));
}

TEST(PrintableAreaTest, TheLastMatchFedTheOtherWayIsTheAnswerWhenNoneFitsTheFeed) {
    auto type = make<FakeTypeInfo>();
    type->page_sizes = {{612, 792, 0, 0, 0, 0, false},
                        {595, 842, 0, 0, 0, 0, false},
                        {612, 792, 0, 0, 0, 0, false}};

    // Entries 0 and 2 both fit the size but feed the short edge; the later one wins.
    EXPECT_EQ(2, find_page_size_index(*type.get(), 612, 792, true));
}

TEST(PrintableAreaTest, AreaOfAListedOrACustomPageInPoints) {
    auto type = make<FakeTypeInfo>();
    type->page_sizes = {{612, 792, 576, 756, 18, 12, true}};
    // Margins unlike those of the listed size, so that a result shows which source it came from.
    type->hw_left = 10;
    type->hw_bottom = 20;
    type->hw_right = 30;
    type->hw_top = 40;

    // Leading edge 3 feeds the long edge first, as the page size does.
    const PrintableArea letter = find_printable_area(*type.get(), 612, 792, 3);
    // Compared with a tolerance because the type answers in inches, and dividing by 72 and
    // multiplying back need not be exact.
    EXPECT_NEAR(18, letter.left_margin, 1e-9);
    EXPECT_NEAR(12, letter.top_margin, 1e-9);
    EXPECT_NEAR(576, letter.width, 1e-9);
    EXPECT_NEAR(756, letter.height, 1e-9);
    EXPECT_EQ(0, type->custom_calls);

    // No listed size fits, so the custom margins apply: 300 - 10 - 30 = 260 wide and 400 - 20 - 40
    // = 340 high.
    const PrintableArea custom = find_printable_area(*type.get(), 300, 400, 0);
    EXPECT_NEAR(10, custom.left_margin, 1e-9);
    EXPECT_NEAR(40, custom.top_margin, 1e-9);
    EXPECT_NEAR(260, custom.width, 1e-9);
    EXPECT_NEAR(340, custom.height, 1e-9);
}

} // namespace
