#pragma once
// CMainFrame: the job-queue window, the program's main frame. The item
// status strip sits above the queue view behind a bar that cannot be moved;
// the status bar shows the message pane, the current user role and the key
// indicators. The frame keeps its place in the user's profile, switches the
// user role (asking the password of a more privileged one), asks before
// closing while jobs are being worked on, and closes without asking on
// WM_USER+3 (after a fatal interpreter error). It carries the title by which
// a second start finds it. Whether its status bar shows is kept with the
// user's settings from one close to the next opening; the splash shows over
// it as it is made; two words typed in it play a scale (TriggerTones.h).
//
// User-interface thread only.

#include "Win/layer/FrameWindow.h"
#include "Win/layer/Rect.h"
#include "Win/views/TriggerTones.h"

#include <functional>
#include <memory>

class CHalvion6Doc;
class CHalvion6View;
class CItemStatusView;
class InstalledWindowServices;
struct WindowServices;

class CMainFrame final : public ui::FrameWindow, public ui::ICommandTarget {
public:
    static constexpr int min_client_width = 661;
    static constexpr int min_client_height = 223;
    static constexpr int role_pane = 1;
    // Where a first start opens the window on a screen whose free area is
    // screen: three quarters of its width and two thirds of its height (no
    // smaller than the window's least size, no larger than the screen),
    // centred, so that the queue shows rows, not a strip. Later starts take
    // the placement stored at the last close.
    static ui::Rect first_start_placement(const ui::Rect& screen);

    // The queue view opens the dialogs of services; the rest of them serve
    // the layers below while the frame lives (InstalledWindowServices).
    CMainFrame(CHalvion6Doc& document, const WindowServices& services);
    ~CMainFrame() override;

    CHalvion6View& view() { return *view_; }
    CItemStatusView& status_view() { return *status_view_; }

    // The common close: forced closes without asking. False when the
    // operator kept the window open.
    bool CloseMainFrame(bool forced);
    void SwitchRole(int32_t role);
    void ShowRoleInStatusBar(int32_t role);

    // The profile value that keeps whether the status bar shows.
    static constexpr const wchar_t* status_bar_value = L"StatusBarVisible";

    // What plays the trigger words' scales; the console speaker by default.
    void set_tone_player(TonePlayer player) { tone_player_ = std::move(player); }

    // ICommandTarget: the role commands and the status bar's.
    bool has_command(uint32_t id) const override;
    void on_command(uint32_t id) override;
    bool on_update_command(ui::CommandUi& ui) override;

protected:
    bool on_close() override;
    void on_posted(uint32_t message_id, uintptr_t wparam, intptr_t lparam) override;
    // Every character typed in the window, before it goes on.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CHalvion6Doc& document_;
    CItemStatusView* status_view_; // in the splitter
    CHalvion6View* view_;          // in the splitter
    std::unique_ptr<InstalledWindowServices> installed_services_;
    TypedKeys typed_keys_;
    TonePlayer tone_player_ = play_console_tone;
    bool forced_close_ = false;
    bool closed_ = false;
};
