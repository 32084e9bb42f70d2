/*
 * Runs the start-up checks, copies their answers into the shared state, and only then builds,
 * sizes and shows the window, whose form is filled from that state.
 */
#include "CMendrelApp.h"

namespace mendrel {

bool CMendrelApp::InitInstance() {
    state_.language_index = 0;
    const StartupResult checks = run_startup_checks(services_);
    if (!checks.open_window)
        return false;
    state_.install_folder = checks.install_folder;
    state_.press_model = checks.press_model;

    frame_ = std::make_unique<CMainFrame>(state_, services_);
    frame_->fit_to_form(frame_->view()->OnInitialUpdate());
    frame_->show();
    return true;
}

} // namespace mendrel
