#pragma once
// CMendrelApp: the patch installer's application. InitInstance makes the
// start-up checks (StartupChecks.h) and, when they let it, shows the window;
// false means the program ends (after the checks' message).
//
// User-interface thread only.

#include "CMainFrame.h"
#include "InstallerServices.h"
#include "InstallerState.h"

#include <memory>

namespace mendrel {

class CMendrelApp {
public:
    // The services must outlive the application.
    explicit CMendrelApp(const InstallerServices& services) : services_(services) {}

    bool InitInstance();

    // Null until InitInstance opened the window.
    CMainFrame* main_frame() { return frame_.get(); }
    const InstallerState& state() const { return state_; }

private:
    InstallerServices services_;
    InstallerState state_;
    std::unique_ptr<CMainFrame> frame_;
};

} // namespace mendrel
