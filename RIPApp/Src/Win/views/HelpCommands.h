#pragma once
// HelpCommands: the Help menu of the queue window, which the application
// carries: the about box over the main window, and the two guides, opened
// with the program the desktop has for them. The User's Guide lies in a
// folder of the chosen language below the program folder; a missing guide,
// or one the desktop cannot open, is said in a box. The Networking Guide is
// opened without a check, as a link is.
//
// User-interface thread only.

#include "Win/layer/Commands.h"
#include "platform/LaunchedProcess.h"

#include <functional>
#include <string>

class CHalvion6Doc;
class QWidget;

class HelpCommands final : public ui::ICommandTarget {
public:
    // Opens a guide; the desktop's answer, above 32 when it was opened.
    using Opener = std::function<int(const std::wstring& path)>;

    // language: the chosen language's name, whose folder holds the User's Guide.
    HelpCommands(const CHalvion6Doc* document, QWidget* owner, std::wstring language);
    HelpCommands(const HelpCommands&) = delete;
    HelpCommands& operator=(const HelpCommands&) = delete;

    // By default the desktop's program for the file.
    void set_opener(Opener opener) { opener_ = std::move(opener); }

    // The guides' paths below the program folder (catalogue texts 558 to 561).
    static std::wstring users_guide_path(const std::wstring& language);
    static std::wstring networking_guide_path();

    void OnAppAbout();
    void OnUsersGuide();
    void OnNetworkingGuide();

    bool has_command(uint32_t id) const override;
    void on_command(uint32_t id) override;

private:
    const CHalvion6Doc* document_;
    QWidget* owner_;
    std::wstring language_;
    LaunchedProcess desktop_opener_;
    Opener opener_;
};
