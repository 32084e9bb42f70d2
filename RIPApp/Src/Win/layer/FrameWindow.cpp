/*
 * Gives a top-level window its event routes and its stored place. The constructor ties the port's
 * messages and posts and the timers to virtual handlers, so a subclass reacts by overriding them.
 * Menus run their commands through the window's own router, and a close request goes ahead only if
 * on_close agrees.
 */
#include "Win/layer/FrameWindow.h"

#include "Win/layer/Profile.h"
#include "foundation/Message.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QStatusBar>

namespace ui {

FrameWindow::FrameWindow(QWidget* parent)
    : QMainWindow(parent), port_(new WindowPort(this)),
      timers_([this](uint32_t id) { on_timer(id); }) {
    port_->set_message_handler(
        [this](std::unique_ptr<Message> message) { on_server_message(std::move(message)); });
    port_->set_post_handler(
        [this](uint32_t id, uintptr_t wparam, intptr_t lparam) { on_posted(id, wparam, lparam); });
}

FrameWindow::~FrameWindow() = default;

MenuBar FrameWindow::build_menus(const MenuTemplate& menus) {
    MenuBar bar(menuBar(), &commands_);
    bar.build(menus);
    return bar;
}

StatusPanes& FrameWindow::make_status_bar(int pane_count) {
    panes_ = StatusPanes(statusBar(), pane_count);
    return panes_;
}

Rect FrameWindow::placement() const {
    return Rect::from_size(x(), y(), width(), height());
}

void FrameWindow::move_to(const Rect& place) {
    // move takes the frame's corner while resize takes the size without the frame, the same mix
    // placement reads, so a saved place comes back unchanged.
    move(place.left, place.top);
    resize(place.width(), place.height());
}

void FrameWindow::save_placement(const std::wstring& prefix) const {
    if (!isMinimized())
        write_window_placement(prefix, placement());
}

// Build the menus first, or their height is not counted. menuWidget is asked because menuBar would
// create a bar in a window that has none.
void FrameWindow::set_min_client_size(int width, int height) {
    // The menu bar lies outside the client area of the frame.
    const int menu_height = menuWidget() != nullptr ? menuWidget()->sizeHint().height() : 0;
    setMinimumSize(width, height + menu_height);
}

void FrameWindow::closeEvent(QCloseEvent* event) {
    if (on_close())
        event->accept();
    else
        event->ignore();
}

} // namespace ui
