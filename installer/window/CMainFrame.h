#pragma once
// CMainFrame: the installer's window: no menu, a sizable border and a close
// box only, titled "Install Mendrel", holding the form view. Closing it
// before an install ended with OK says the installation is not completed.
//
// User-interface thread only.

#include "CMendrelView.h"
#include "InstallerServices.h"
#include "InstallerState.h"

#include "Win/layer/FrameWindow.h"

namespace mendrel {

class CMainFrame : public ui::FrameWindow {
public:
    CMainFrame(InstallerState& state, const InstallerServices& services);

    CMendrelView* view() { return view_; }
    // Sizes the frame to the form and centres it in the desktop's work area.
    void fit_to_form(Size form);

protected:
    bool on_close() override;

private:
    InstallerState& state_;
    const InstallerServices& services_;
    CMendrelView* view_; // child
};

} // namespace mendrel
