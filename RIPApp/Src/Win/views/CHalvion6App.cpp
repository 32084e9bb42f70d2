/*
 * Starts and ends the window program. InitInstance passes a row of gates (window services, single
 * instance, server start, arguments) and only then makes the document, the frame on top of it and
 * the Help commands that point to both. ExitInstance takes these down in the reverse order and can
 * be called at any stage, because it looks at what was really made. Menu commands reach this
 * object as a target registered with the frame.
 */
#include "Win/views/CHalvion6App.h"

#include "Win/layer/MessageBox.h"
#include "Win/views/AppStrings.h"
#include "Win/views/CHalvion6Doc.h"
#include "Win/views/CHalvion6View.h"
#include "Win/views/CMainFrame.h"
#include "Win/views/CSplashWnd.h"
#include "Win/views/CommandRights.h"
#include "Win/views/HelpCommands.h"
#include "core/CRoles.h"
#include "foundation/osl_exception.h"
#include "platform/Unicode.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>

#include <cstdio>

CHalvion6App::CHalvion6App(LanguageUi& language_ui, WindowServices services)
    : services_(std::move(services)), instance_(L"TheHalvionApp"), start_(language_ui) {
    // Message boxes without a caption of their own carry it, not the
    // program file's name.
    QGuiApplication::setApplicationDisplayName(QString::fromWCharArray(app_text::application_name));
}

CHalvion6App::~CHalvion6App() {
    // Also covers an InitInstance that returned early; after an explicit ExitInstance this second
    // call finds nothing left to do.
    ExitInstance();
}

bool CHalvion6App::raise_main_window() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // The queue window is known by its title alone, so the title set on the frame and this
        // text must stay equal.
        if (window->windowTitle() != QString::fromWCharArray(app_text::queue_window_title) ||
            !window->isVisible())
            continue;
        window->showNormal();
        window->raise();
        window->activateWindow();
        return true;
    }
    return false;
}

bool CHalvion6App::InitInstance(const QStringList& arguments) {
    // A command would have no dialog to show, or a layer below no service.
    if (const std::vector<std::wstring> missing = missing_window_services(services_);
        !missing.empty()) {
        std::wstring text = app_text::window_services_missing;
        for (size_t i = 0; i < missing.size(); ++i)
            text += (i == 0 ? L"" : L", ") + missing[i];
        text += L'.';
        // Also where a run without a display shows it.
        std::fprintf(stderr, "%s\n", platform::to_utf8(text).c_str());
        ui::message_box(nullptr, text, L"", {ui::Buttons::ok, ui::Icon::error, 0});
        return false;
    }
    // The claim comes before the server start, so a second process leaves without touching
    // preferences or roles. If the running server could raise its window, this one ends without a
    // box.
    switch (instance_.claim([this] { return raise_main_window(); })) {
    case ui::SingleInstance::Outcome::first:
        break;
    case ui::SingleInstance::Outcome::window_raised:
        return false;
    case ui::SingleInstance::Outcome::no_window:
        ui::message_box(nullptr, app_text::already_running, L"",
                        {ui::Buttons::ok, ui::Icon::warning, 0});
        return false;
    }
    try {
        start_.begin();
        // Set only once begin has returned, so that ExitInstance does not end a start that threw.
        started_ = true;
    } catch (const osl_exception& e) {
        ui::message_box(nullptr, e.what(), L"", {ui::Buttons::ok, ui::Icon::error, 0});
        return false;
    }
    // These arguments end the run after the server start has begun; ExitInstance, at the latest
    // from the destructor, ends it again.
    for (const QString& argument : arguments)
        if (argument.compare(QStringLiteral("/Embedding"), Qt::CaseInsensitive) == 0 ||
            argument.compare(QStringLiteral("/Automation"), Qt::CaseInsensitive) == 0)
            return false;
    const bool set_up_when_new = arguments.contains(QStringLiteral("--set-up-if-new"));
    // A start with a window shows the splash while the window is made.
    CSplashWnd::EnableSplashScreen(true);

    // The frame holds a reference to the document, and the Help commands hold plain pointers to
    // both, so the document has to come first and the Help commands last.
    document_ = std::make_unique<CHalvion6Doc>();
    document_->OnNewDocument();
    frame_ = std::make_unique<CMainFrame>(*document_, services_);
    help_ = std::make_unique<HelpCommands>(document_.get(), frame_.get(),
                                           start_.get_language_selector().get_chosen_language());
    frame_->commands().add_target(this);
    if (set_up_when_new)
        frame_->view().set_up_when_new();
    frame_->show();
    // This only posts the deferred start, so the core starts from the event loop, after the window
    // has been shown.
    frame_->view().OnInitialUpdate();
    return true;
}

void CHalvion6App::ExitInstance() {
    if (frame_) {
        frame_->commands().remove_target(this);
        // Shuts the core down while the view and document still exist. The Help commands go before
        // the frame they point to, and the document outlives the frame.
        frame_->view().OnDestroy();
        help_.reset();
        frame_.reset();
    }
    document_.reset();
    if (started_)
        start_.end();
    started_ = false;
}

// Of the role-governed commands the application runs only the Help menu's;
// the others belong to the windows that show them.
bool CHalvion6App::has_command(uint32_t id) const {
    return help_ && help_->has_command(id);
}

void CHalvion6App::on_command(uint32_t id) {
    if (help_)
        help_->on_command(id);
}

bool CHalvion6App::on_update_command(ui::CommandUi& ui) {
    // A command without a role rule is left for other targets to update; false says that it was
    // not handled here.
    if (!command_right(ui.id()))
        return false;
    ui.enable(command_allowed(ui.id(), get_roles().get_current_role()));
    return true;
}
