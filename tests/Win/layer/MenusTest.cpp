// A frame's menus: popups by position and items by id from the menu table,
// run-time items, update handlers before a popup shows, and commands run
// through the frame's router.

#include "WidgetTests.h"

#include "Win/layer/FrameWindow.h"

#include <QAction>
#include <QMenu>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

using namespace ui;

// The queue window's first popups, as far as these tests need them.
MenuTemplate queue_menus() {
    return {
        popup(L"&File", {command(32777, L"&Print File ...\tCtrl+P"), separator(),
                         command(33850, L"&Import Job Archive ..."),
                         command(33855, L"&Download CID Font ..."), separator(),
                         popup(L"&Switch Roles",
                               {command(33839, L"&Administrator"), command(33840, L"&Operator")}),
                         separator(), command(57665, L"E&xit")}),
        popup(L"&Queue", {command(32784, L"Print &Next\tCtrl+N"), command(32788, L"&Hold")}),
        popup(L"&Input", {command(0xFFFF, L"placeholder")}),
    };
}

// Claims some of the menu's ids and leaves out others, such as 32784 and 33850, so that the tests
// see both enabled and disabled items. The range 32806 to 32854 is the 49 ids the input menu hands
// out at run time.
class QueueCommands : public ICommandTarget {
public:
    bool has_command(uint32_t id) const override {
        return id == 32777 || id == 32788 || id == 33840 || (id >= 32806 && id <= 32854);
    }
    void on_command(uint32_t id) override { ran.push_back(id); }
    // False means this target has nothing to say about the item. 32777 gets false here and is
    // still enabled in the test, because has_command claims it.
    bool on_update_command(CommandUi& ui) override {
        if (ui.id() != 32788)
            return false;
        ui.set_text(held ? L"Release" : L"&Hold");
        ui.set_check(held);
        return true;
    }
    std::vector<uint32_t> ran;
    // Switched by the test between two showings of the popup, to see the text and the check mark
    // follow it.
    bool held = false;
};

class MenusTest : public widget_test::WidgetTest {
protected:
    // The target is added by address, so the frame calls the same object whose record the tests
    // read.
    MenusTest() {
        frame.commands().add_target(&commands);
        frame.build_menus(queue_menus());
    }
    FrameWindow frame;
    QueueCommands commands;
};

TEST_F(MenusTest, PopupsAreFoundByPositionAndItemsById) {
    MenuBar bar = frame.menus();
    ASSERT_EQ(bar.popup_count(), 3);
    Menu file = bar.popup(0);
    // Separators and the nested popup count as items: four commands, three separators and one
    // popup make eight, with "Switch Roles" at position 5.
    EXPECT_EQ(file.item_count(), 8);
    EXPECT_EQ(file.item_id(0), 32777u);
    EXPECT_EQ(file.item_id(1), 0u) << "a separator";
    EXPECT_EQ(file.item_text(0), L"&Print File ...\tCtrl+P");
    EXPECT_TRUE(file.sub_menu(0).is_null());
    Menu roles = file.sub_menu(5);
    // Stops the test here if the popup is missing, since the next lines use it.
    ASSERT_FALSE(roles.is_null());
    EXPECT_EQ(roles.item_id(1), 33840u);
    // Positions run from 0 to 2, and one past the end gives a null menu, as does asking a plain
    // command for its popup above.
    EXPECT_TRUE(bar.popup(3).is_null());

    // Deleting by id finds the item in its popup or below it.
    EXPECT_TRUE(file.delete_item(33855));
    // The deleted font item stood at position 3 and the separator behind it at 4.
    EXPECT_EQ(file.item_id(3), 0u) << "the separator moved up";
    // 33840 is not in File itself but in its nested popup. The handle taken before still sees that
    // popup, now with one item.
    EXPECT_TRUE(file.delete_item(33840));
    EXPECT_EQ(roles.item_count(), 1);
    // The id was deleted above, so a second try finds nothing.
    EXPECT_FALSE(file.delete_item(33855));
}

TEST_F(MenusTest, UpdateHandlersRunBeforeAPopupShowsAndItemsRunTheirCommands) {
    Menu file = frame.menus().popup(0);
    Menu queue = frame.menus().popup(1);
    // Emitting the signal runs the update handlers as opening the popup would, with no menu on the
    // screen.
    emit queue.qmenu()->aboutToShow();
    EXPECT_FALSE(queue.is_enabled(32784)) << "nobody has Print Next";
    EXPECT_TRUE(queue.is_enabled(32788));
    EXPECT_FALSE(queue.is_checked(32788));
    commands.held = true;
    // The changed flag reaches the item only when the popup is about to show again, hence the
    // second signal.
    emit queue.qmenu()->aboutToShow();
    EXPECT_TRUE(queue.is_checked(32788));
    EXPECT_EQ(queue.item_text(1), L"Release");

    emit file.qmenu()->aboutToShow();
    EXPECT_TRUE(file.is_enabled(32777));
    EXPECT_FALSE(file.is_enabled(33850));
    // Position 0 is "Print File", 32777; below, position 5 is the nested popup and its position 1
    // is "Operator", 33840. The record must show both in that order, the nested one through the
    // same router.
    file.qmenu()->actions().at(0)->trigger();
    file.sub_menu(5).qmenu()->actions().at(1)->trigger();
    EXPECT_EQ(commands.ran, (std::vector<uint32_t>{32777, 33840}));
}

TEST_F(MenusTest, RunTimeItemsTakeTheirIdsAndShowTheirOwnCheckMarks) {
    // An input menu as the queue view rebuilds it: one type, a separator, two hot folders.
    const MenuIdRange inputs(32806, 49);
    // The menu starts with a single placeholder. Deleting at 0 until the count is zero works for
    // whatever number of items, as the rest move up each time.
    Menu input = frame.menus().popup(2);
    while (input.item_count() > 0)
        input.delete_at(0);
    input.append_item(inputs.id_at(0), L"New Hot Folder ...");
    input.append_separator(inputs.id_at(1));
    // The doubled ampersand stands for a literal one; a single one would mark the next letter as
    // the shortcut key.
    input.append_item(inputs.id_at(2), L"Proofs && Drafts");
    input.append_item(inputs.id_at(3), L"Inbox");
    // Two plain colours, so a single pixel from the middle tells which of the icons is shown.
    QPixmap off(16, 16), on(16, 16);
    off.fill(Qt::gray);
    on.fill(Qt::green);
    ASSERT_TRUE(input.set_check_icons(inputs.id_at(2), QIcon(off), QIcon(on)));
    // Both items are checked in the same way, but only 32808 was given icons. It turns green and
    // stays uncheckable, while 32809 uses the ordinary check mark of its action.
    EXPECT_TRUE(input.check_item(inputs.id_at(2), true));
    EXPECT_TRUE(input.check_item(inputs.id_at(3), true));

    ASSERT_EQ(input.item_count(), 4);
    EXPECT_EQ(input.item_id(1), 32807u) << "the separator holds its position's id";
    const QAction* hot = input.qmenu()->actions().at(2);
    EXPECT_TRUE(input.is_checked(32808));
    EXPECT_FALSE(hot->isCheckable()) << "its icon shows the check";
    EXPECT_EQ(hot->icon().pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::green));
    EXPECT_TRUE(input.qmenu()->actions().at(3)->isChecked());
    // Position 3 holds 32806 + 3 = 32809, an id inside the range that the target claims.
    input.qmenu()->actions().at(3)->trigger();
    EXPECT_EQ(commands.ran, std::vector<uint32_t>{32809});
}

} // namespace
