#pragma once
// CHalvion6App: the server as a window program, over the window services it
// is made with. InitInstance refuses to start while a part of them is
// missing (saying which, in a box and on the standard error), refuses a second
// running server (bringing the first one's queue window to the front), sets
// up the preferences, the language and its catalogue, refuses to start while
// the stored user roles are damaged, and shows the job-queue window, whose
// view then starts the core. ExitInstance undoes it after the window has
// gone. It also enables the menu commands the current user role allows, and
// runs the Help menu (HelpCommands).
//
// /Embedding and /Automation start no window: there is no automation server
// on this platform, so the program has nothing to run and ends.
//
// User-interface thread only; one per process.

#include "Win/layer/Commands.h"
#include "Win/layer/SingleInstance.h"
#include "Win/views/WindowServices.h"
#include "core/ServerStart.h"

#include <QStringList>

#include <memory>

class CHalvion6Doc;
class CMainFrame;
class HelpCommands;
class LanguageUi;

class CHalvion6App final : public ui::ICommandTarget {
public:
    CHalvion6App(LanguageUi& language_ui, WindowServices services);
    ~CHalvion6App();
    CHalvion6App(const CHalvion6App&) = delete;
    CHalvion6App& operator=(const CHalvion6App&) = delete;

    // False ends the program; every failure has shown its box first.
    // "--set-up-if-new" sets up a program folder that has no printer and no
    // input list yet (Win/views/FirstStart.h).
    bool InitInstance(const QStringList& arguments);
    void ExitInstance();

    CMainFrame* main_frame() const { return frame_.get(); }
    CHalvion6Doc* document() const { return document_.get(); }

    // ICommandTarget: the application runs the Help menu's commands and
    // updates the role-governed ones.
    bool has_command(uint32_t id) const override;
    void on_command(uint32_t id) override;
    bool on_update_command(ui::CommandUi& ui) override;

private:
    bool raise_main_window();

    WindowServices services_;
    ui::SingleInstance instance_;
    ServerStart start_;
    bool started_ = false;
    std::unique_ptr<CHalvion6Doc> document_;
    std::unique_ptr<CMainFrame> frame_;
    std::unique_ptr<HelpCommands> help_;
};
