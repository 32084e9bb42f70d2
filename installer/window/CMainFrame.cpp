/*
 * Builds the installer's top-level window around the form view, places it on the desktop and
 * answers its closing. The view is created with the frame, so a caller can have it lay out its
 * form first and hand the resulting size to fit_to_form before the frame is shown. Closing reads
 * install_done in the shared state, which the view sets before it closes the frame.
 */
#include "CMainFrame.h"

#include "InstallerStrings.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

namespace mendrel {

CMainFrame::CMainFrame(InstallerState& state, const InstallerServices& services)
    : state_(state), services_(services), view_(new CMendrelView(state, services, this)) {
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowTitle(
        QString::fromStdString(installer_string(ids_frame_title + state.language_index)));
    setCentralWidget(view_);
}

void CMainFrame::fit_to_form(Size form) {
    const QScreen* screen =
        this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // Borders and title as the window system draws them (nothing before the
    // frame is first shown), and the view's own edge.
    const QSize decoration = frameGeometry().size() - geometry().size();
    const int edge = 2 * view_->frameWidth();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // place_frame reckons with the outer size, so the decoration is added here and taken off again
    // for resize, which sets the size without it.
    const ui::Rect place = place_frame(
        form, {decoration.width() + edge, decoration.height() + edge},
        ui::Rect::from_size(area.x(), area.y(), area.width(), area.height()), {bar, bar});
    move(place.left, place.top);
    resize(place.width() - decoration.width(), place.height() - decoration.height());
}

bool CMainFrame::on_close() {
    // The message only informs: true is returned whether or not it was shown.
    if (!state_.install_done)
        services_.messages.show(installer_string(ids_not_completed),
                                installer_string(ids_frame_title + state_.language_index));
    return true;
}

} // namespace mendrel
