#pragma once
// FrameWindow: a top-level window of the program (the queue window and the
// modeless status and log windows) with what the window code expects of a
// frame: a handle the server can post to (WindowPort), one-shot timers, a
// command router for its menus and keys, a menu bar built from a template, a
// status bar of panes, and its place stored in the user's profile.
//
// Subclasses override the handlers; on_close decides whether a close request
// (the user's or close()) goes ahead.
//
// User-interface thread only.

#include "Win/layer/Commands.h"
#include "Win/layer/Menus.h"
#include "Win/layer/Rect.h"
#include "Win/layer/StatusPanes.h"
#include "Win/layer/WindowPort.h"
#include "Win/layer/WindowTimers.h"

#include <QMainWindow>

#include <cstdint>
#include <memory>
#include <string>

class Message;

namespace ui {

class FrameWindow : public QMainWindow {
public:
    explicit FrameWindow(QWidget* parent = nullptr);
    ~FrameWindow() override;

    platform::WindowHandle handle() const { return port_->handle(); }
    WindowTimers& timers() { return timers_; }
    CommandRouter& commands() { return commands_; }

    // The menu bar, built from the template the first time.
    MenuBar build_menus(const MenuTemplate& menus);
    MenuBar menus() { return MenuBar(menuBar(), &commands_); }
    StatusPanes& make_status_bar(int pane_count);
    StatusPanes& status_panes() { return panes_; }

    // The window's place as the profile keeps it (Profile.h): left and top
    // of the frame, width and height of its client area.
    Rect placement() const;
    void move_to(const Rect& place);
    // Stores the placement under prefix, unless the window is minimised.
    void save_placement(const std::wstring& prefix) const;
    void set_min_client_size(int width, int height);

protected:
    virtual bool on_close() { return true; }
    virtual void on_server_message(std::unique_ptr<Message> /*message*/) {}
    virtual void on_posted(uint32_t /*message_id*/, uintptr_t /*wparam*/, intptr_t /*lparam*/) {}
    virtual void on_timer(uint32_t /*id*/) {}

    void closeEvent(QCloseEvent* event) override;

private:
    CommandRouter commands_; // before the menus that run commands through it
    WindowPort* port_;       // child of the window
    WindowTimers timers_;
    StatusPanes panes_;
};

} // namespace ui
