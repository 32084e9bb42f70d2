/*
 * Carries out the three Help menu commands: it shows the about box or builds a guide's path from
 * catalogue texts and passes it to a replaceable opener. Commands arrive by number through
 * on_command, and has_command tells which numbers are taken.
 */
#include "Win/views/HelpCommands.h"

#include "Win/layer/MessageBox.h"
#include "Win/views/CCreditDialog.h"
#include "Win/views/DesktopOpen.h"
#include "Win/views/QueueCommandIds.h"
#include "foundation/ProgramPaths.h"
#include "foundation/TextCatalogue.h"
#include "platform/Unicode.h"

#include <filesystem>

// The default opener captures this to reach desktop_opener_, so it is valid only for this very
// object; copying is deleted in the class.
HelpCommands::HelpCommands(const CHalvion6Doc* document, QWidget* owner, std::wstring language)
    : document_(document), owner_(owner), language_(std::move(language)),
      opener_([this](const std::wstring& path) {
          return desktop_open::start(path, desktop_opener_);
      }) {}

// Found whatever the case of the folders on disk ("ENGLISH" is the language's name).
std::wstring HelpCommands::users_guide_path(const std::wstring& language) {
    std::wstring path;
    get_program_relative_path(path, get_text(558) + language + L"/" + get_text(559));
    return path;
}

std::wstring HelpCommands::networking_guide_path() {
    std::wstring path;
    get_program_relative_path(path, get_text(560) + get_text(561));
    return path;
}

void HelpCommands::OnAppAbout() {
    CCreditDialog(document_, owner_).do_modal();
}

void HelpCommands::OnUsersGuide() {
    const std::wstring path = users_guide_path(language_);
    // With the error_code overload a path that cannot be examined counts as missing instead of
    // throwing.
    std::error_code error;
    if (!std::filesystem::is_regular_file(platform::to_utf8(path), error)) {
        ui::message_box(owner_, get_text(595), L"", {ui::Buttons::ok, ui::Icon::none, 0});
        return;
    }
    // Results up to 32 are failures: 33 means started, while 31, no program for the file, brings
    // the box.
    if (opener_(path) <= 32)
        ui::message_box(owner_, get_text(596), L"", {ui::Buttons::ok, ui::Icon::none, 0});
}

void HelpCommands::OnNetworkingGuide() {
    opener_(networking_guide_path());
}

// The ids here must match the cases of on_command, which ignores others.
bool HelpCommands::has_command(uint32_t id) const {
    return id == queue_cmd::about || id == queue_cmd::users_guide ||
           id == queue_cmd::networking_guide;
}

void HelpCommands::on_command(uint32_t id) {
    switch (id) {
    case queue_cmd::about:
        OnAppAbout();
        break;
    case queue_cmd::users_guide:
        OnUsersGuide();
        break;
    case queue_cmd::networking_guide:
        OnNetworkingGuide();
        break;
    default:
        break;
    }
}
