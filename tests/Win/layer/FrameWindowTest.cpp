// A frame of the program: its place kept in the profile (but not while it is
// minimised), a close it may refuse, its status panes and a fixed splitter
// of two panes, drawn offscreen.

#include "WidgetTests.h"

#include "Win/layer/FixedSplitter.h"
#include "Win/layer/FrameWindow.h"
#include "Win/layer/Profile.h"
#include "support/TempFolder.h"

#include <QLabel>
#include <QSplitter>
#include <QSplitterHandle>

#include <gtest/gtest.h>

namespace {

using namespace ui;

// A frame that asks before it closes.
class AskingFrame : public FrameWindow {
public:
    // Starts as false, so a fresh frame refuses its first close until the test allows it.
    bool allow_close = false;
    int asked = 0;

protected:
    bool on_close() override {
        ++asked;
        return allow_close;
    }
};

class FrameWindowTest : public widget_test::WidgetTest {
protected:
    // A fixture member, so it stands before the test body first reads the profile and outlives the
    // frame made there.
    test_support::ScopedRegistry registry;
};

TEST_F(FrameWindowTest, ItsPlaceIsStoredUnlessItIsMinimised) {
    AskingFrame frame;
    // Nothing is stored under this name yet, so the default given here, 1024 by 250 at the origin,
    // is what the frame takes.
    frame.move_to(read_window_placement(L"Queue", Rect::from_size(0, 0, 1024, 250), true));
    frame.show();
    EXPECT_EQ(frame.placement(), Rect::from_size(0, 0, 1024, 250));
    frame.move_to(Rect::from_size(30, 40, 800, 300));
    frame.save_placement(L"Queue");
    // The default is an empty rectangle here, so 30, 40, 800, 300 can only have come from the
    // stored values.
    EXPECT_EQ(read_window_placement(L"Queue", {}, true), Rect::from_size(30, 40, 800, 300));

    // From here on a save must leave the profile alone: the place set below, 5, 5, 700, 200, never
    // replaces the one stored before.
    frame.showMinimized();
    frame.move_to(Rect::from_size(5, 5, 700, 200));
    frame.save_placement(L"Queue");
    EXPECT_EQ(read_window_placement(L"Queue", {}, true), Rect::from_size(30, 40, 800, 300));

    EXPECT_FALSE(frame.close()) << "refused";
    EXPECT_EQ(frame.asked, 1);
    frame.allow_close = true;
    EXPECT_TRUE(frame.close());
}

TEST_F(FrameWindowTest, StatusPanesAndAFixedSplitterStandInTheFrame) {
    FrameWindow frame;
    frame.resize(640, 300);
    frame.build_menus({popup(L"&File", {command(57665, L"E&xit")})});
    StatusPanes& panes = frame.make_status_bar(3);
    panes.set_pane_text(0, L"Ready");
    panes.set_pane_text(1, L"Operator");
    panes.set_pane_width(1, 90);
    auto* top = new QLabel(QStringLiteral("switches and job status"));
    auto* bottom = new QLabel(QStringLiteral("the job queue"));
    // 74 is the height of the top pane, which has to hold both before and after the frame grows by
    // 100.
    QSplitter* splitter = make_fixed_splitter(top, bottom, 74);
    frame.setCentralWidget(splitter);
    frame.show();
    // The layout is worked out as events are handled, so the heights are read only after this.
    widget_test::process_events();
    widget_test::render(frame, "frame_with_panes");

    EXPECT_EQ(panes.pane_count(), 3);
    EXPECT_EQ(panes.pane_text(1), L"Operator");
    EXPECT_EQ(panes.pane_width(1), 90);
    EXPECT_EQ(top->height(), 74);
    // Handle 1 is the bar between the two panes; Qt keeps handle 0, before the first widget,
    // hidden.
    EXPECT_FALSE(splitter->handle(1)->isEnabled()) << "the bar cannot be dragged";
    frame.resize(640, 400);
    widget_test::process_events();
    EXPECT_EQ(top->height(), 74) << "the bottom pane takes the new room";
}

} // namespace
