/*
 * Builds the queue window, with the status strip above the job view, and handles the commands for
 * the role and the status bar. A role change goes through SwitchRole, which keeps the current
 * role, the status bar text and the view's file dropping in step. Every close that reaches
 * on_close ends in CloseMainFrame, which shuts down the document before the view and does so once.
 * An event filter on the application also feeds typed characters to the tone player.
 */
#include "Win/views/CMainFrame.h"

#include "Win/layer/FixedSplitter.h"
#include "Win/layer/MessageBox.h"
#include "Win/layer/Profile.h"
#include "Win/layer/WindowMessages.h"
#include "Win/views/AppStrings.h"
#include "Win/views/CHalvion6Doc.h"
#include "Win/views/CHalvion6View.h"
#include "Win/views/CItemStatusView.h"
#include "Win/views/CSplashWnd.h"
#include "Win/views/CommandRights.h"
#include "Win/views/QueueAccelerators.h"
#include "Win/views/QueueCommandIds.h"
#include "Win/views/QueueMenus.h"
#include "Win/views/StatusPanelLayout.h"
#include "Win/views/WindowServices.h"
#include "core/CRoles.h"
#include "foundation/TextCatalogue.h"
#include "platform/UiPost.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QString>

#include <algorithm>

namespace {

constexpr const wchar_t* placement_prefix = L"Queue";

// The role commands have consecutive ids beginning with the administrator's, so the difference is
// the role number: the administrator is 0 and the next id is 1.
int32_t role_of(uint32_t command) {
    return static_cast<int32_t>(command - queue_cmd::role_administrator);
}

} // namespace

CMainFrame::CMainFrame(CHalvion6Doc& document, const WindowServices& services)
    : document_(document), status_view_(new CItemStatusView(document)),
      view_(new CHalvion6View(document, CHalvion6View::server_core())),
      installed_services_(std::make_unique<InstalledWindowServices>(services, this, document)) {
    view_->set_dialogs(services.queue);
    setWindowTitle(QString::fromWCharArray(app_text::queue_window_title));
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);

    commands().add_target(view_);
    commands().add_target(this);
    view_->set_menu_bar(build_menus(queue_main_menu()));
    install_queue_accelerators(*this);

    ui::StatusPanes& panes = make_status_bar(5);
    const QFontMetrics metrics(statusBar()->font());
    // The pane is made as wide as the longest of the three role names plus 8 pixels, so a later
    // role change needs no new layout.
    int widest = 0;
    for (int32_t role = 0; role < 3; ++role)
        widest = std::max(widest,
                          metrics.horizontalAdvance(QString::fromStdWString(get_role_name(role))));
    panes.set_pane_width(role_pane, widest + 8);
    for (int pane = 2; pane < 5; ++pane)
        panes.set_pane_width(pane, metrics.horizontalAdvance(QStringLiteral("SCRL")) + 8);
    ShowRoleInStatusBar(get_roles().get_current_role());

    const QFontMetrics frame_metrics(font());
    const int line_height = frame_metrics.height() + frame_metrics.leading();
    setCentralWidget(ui::make_fixed_splitter(status_view_, view_, strip_pane_height(line_height)));
    set_min_client_size(min_client_width, min_client_height);
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen a 1024 by 768 area stands in, so a placement can still be worked
    // out.
    const QRect free = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    move_to(ui::read_window_placement(
        placement_prefix,
        first_start_placement(ui::Rect::from_size(free.x(), free.y(), free.width(), free.height())),
        true));

    // Dropping files depends on the role, so SwitchRole has to repeat this call after each change.
    view_->DragAcceptFiles(has_permission(0, get_roles().get_current_role()));
    // The close is posted rather than made directly, so the view's code that calls this can return
    // before the window is taken down.
    view_->set_relaunch(
        {{}, {}, [this] { platform::post_ui_message(handle(), ui::wm_forced_close, 0, 0); }});
    statusBar()->setVisible(ui::get_profile_int(ui::settings_section, status_bar_value, 1) != 0);
    qApp->installEventFilter(this);
    CSplashWnd::ShowSplashScreen(this);
}

// The filter goes first so that no key event reaches a half-destroyed frame. The services and
// command targets follow while view_ still exists, as child widgets are deleted later by the base
// class.
CMainFrame::~CMainFrame() {
    qApp->removeEventFilter(this);
    installed_services_.reset();
    commands().remove_target(this);
    commands().remove_target(view_);
}

// Takes three quarters of the width and two thirds of the height, centred, but not less than the
// minimum. With smaller minimums, 1920 by 1040 gives 1440 by 693 at offset 240, 173. A screen
// smaller than the minimum gets offset 0, so the top left corner stays visible.
ui::Rect CMainFrame::first_start_placement(const ui::Rect& screen) {
    const int width = std::max(min_client_width, std::min(screen.width(), screen.width() * 3 / 4));
    const int height =
        std::max(min_client_height, std::min(screen.height(), screen.height() * 2 / 3));
    return ui::Rect::from_size(screen.left + std::max(0, (screen.width() - width) / 2),
                               screen.top + std::max(0, (screen.height() - height) / 2), width,
                               height);
}

void CMainFrame::ShowRoleInStatusBar(int32_t role) {
    status_panes().set_pane_text(role_pane, get_role_name(role));
}

// False means that the user chose to stay, which is asked only when the close is not forced and a
// job is active. After the first success further calls return true without repeating the shutdown.
bool CMainFrame::CloseMainFrame(bool forced) {
    if (closed_)
        return true;
    if (!forced && document_.AnyRowActive() &&
        ui::ask_yes_no(this, get_text(610), L"") != ui::Answer::yes)
        return false;
    save_placement(placement_prefix);
    // isHidden tells whether the bar itself was switched off; isVisible would also be false while
    // the whole window is hidden.
    ui::write_profile_int(ui::settings_section, status_bar_value, statusBar()->isHidden() ? 0 : 1);
    closed_ = true;
    document_.PreCloseFrame();
    // The core goes down with the view, while the window still stands.
    view_->OnDestroy();
    return true;
}

bool CMainFrame::on_close() {
    return CloseMainFrame(forced_close_);
}

void CMainFrame::on_posted(uint32_t message_id, uintptr_t, intptr_t) {
    if (message_id != ui::wm_forced_close)
        return;
    // Must be set before close, since on_close reads it to skip the question about active jobs.
    forced_close_ = true;
    close();
}

// Only a move to a lower role number asks for a password: guest to administrator does,
// administrator to guest does not. Roles for which needs_password is false are refused at once,
// and on_update_command disables the same ones in the menu.
void CMainFrame::SwitchRole(int32_t role) {
    CRoles& roles = get_roles();
    if (!roles.needs_password(role))
        return;
    if (role < roles.get_current_role()) {
        const auto& ask = view_->dialogs().enter_role_password;
        // Asked without a parent, as the switch is the frame's own.
        if (!ask || !ask(nullptr, role))
            return;
    }
    roles.set_current_role(role);
    ShowRoleInStatusBar(role);
    view_->DragAcceptFiles(has_permission(0, role));
}

bool CMainFrame::has_command(uint32_t id) const {
    return (id >= queue_cmd::role_administrator && id <= queue_cmd::role_guest) ||
           id == queue_cmd::status_bar;
}

// Any id other than the status bar's is treated as a role, so only ids accepted by has_command may
// arrive here.
void CMainFrame::on_command(uint32_t id) {
    if (id == queue_cmd::status_bar)
        statusBar()->setVisible(statusBar()->isHidden());
    else
        SwitchRole(role_of(id));
}

bool CMainFrame::on_update_command(ui::CommandUi& ui) {
    if (!has_command(ui.id()))
        return false;
    if (ui.id() == queue_cmd::status_bar) {
        ui.enable(command_allowed(ui.id(), get_roles().get_current_role()));
        ui.set_check(!statusBar()->isHidden());
        return true;
    }
    ui.enable(get_roles().needs_password(role_of(ui.id())));
    ui.set_check(get_roles().get_current_role() == role_of(ui.id()));
    return true;
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    // A key goes first to the focus widget, then up its parents: counted once, there.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        // If no widget has the focus, the frame itself counts as the first receiver. The window
        // check then leaves out keys typed in dialogs. One event can carry several characters or
        // none, and each is added in turn.
        QWidget* first =
            QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : this;
        if (widget == first && widget->window() == this)
            for (const QChar character : static_cast<QKeyEvent*>(event)->text())
                if (const std::optional<ToneScale> scale =
                        typed_keys_.add(static_cast<wchar_t>(character.unicode())))
                    play_scale(*scale, tone_player_);
    }
    return ui::FrameWindow::eventFilter(watched, event);
}
