#pragma once
// CMendrelView: the installer's form (dialog 130): the banner of the server's
// press model, the intro text and the two buttons, stacked by FormLayout.h
// and scrolled when the desktop is too small for them. Install (1000) runs the
// install dialog; after it, whatever it answered, and after Exit (1001) the
// frame is closed.
//
// User-interface thread only.

#include "FormLayout.h"
#include "InstallerServices.h"
#include "InstallerState.h"

#include "Win/layer/ControlMap.h"

#include <QScrollArea>

namespace mendrel {

class CMendrelView : public QScrollArea {
public:
    static constexpr int id_redorudar_bitmap = 1200;
    static constexpr int id_dud_bitmap = 1201;
    static constexpr int id_intro = 2000;
    static constexpr int id_install = 1000;
    static constexpr int id_exit = 1001;

    CMendrelView(InstallerState& state, const InstallerServices& services, QWidget* parent);

    // The texts for the press model, then the layout; answers the form's size.
    Size OnInitialUpdate();
    ui::ControlMap& controls() { return controls_; }

private:
    void on_button(int id);

    InstallerState& state_;
    const InstallerServices& services_;
    QWidget* form_;
    ui::ControlMap controls_;
};

} // namespace mendrel
