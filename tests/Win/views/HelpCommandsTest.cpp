// The Help menu: the about box over the main window, the User's Guide
// opened from its language's folder (found whatever the case on disk), the
// boxes for a missing guide and for one no program opens, and the
// Networking Guide opened without a check.

#include "WidgetTests.h"

#include "Win/views/CCreditDialog.h"
#include "Win/views/HelpCommands.h"
#include "Win/views/QueueCommandIds.h"
#include "support/LogFixture.h"
#include "support/ProgramFolder.h"
#include "support/WidePath.h"

#include <QMessageBox>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

namespace {

namespace fs = std::filesystem;

class HelpCommandsTest : public widget_test::WidgetTest {
protected:
    HelpCommandsTest() {
        EXPECT_TRUE(test_support::open_english_catalogue());
        help.set_opener([this](const std::wstring& path) {
            opened.push_back(path);
            return opener_answer;
        });
    }
    // The text of the box the command shows, when it shows one.
    std::optional<std::wstring> box_of(uint32_t command) {
        std::optional<std::wstring> text;
        auto watch = widget_test::when_modal_opens([&](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal))
                text = box->text().toStdWString();
            widget_test::click_button(modal, L"OK");
        });
        EXPECT_TRUE(help.has_command(command));
        help.on_command(command);
        return text;
    }

    test_support::ScopedProgramFolder program;
    QWidget owner;
    HelpCommands help{nullptr, &owner, L"ENGLISH"};
    std::vector<std::wstring> opened;
    int opener_answer = 33;
};

TEST_F(HelpCommandsTest, TheUsersGuideOpensFromItsLanguagesFolderOrSaysWhyNot) {
    // Missing: said, and nothing is started.
    EXPECT_EQ(box_of(queue_cmd::users_guide), get_text(595));
    EXPECT_TRUE(opened.empty());

    fs::create_directories(program / "guides" / "english");
    std::ofstream(program / "guides" / "english" / "User's Guide.pdf") << "%PDF-1.4\n";
    const std::wstring guide =
        test_support::wide(program / "guides" / "english" / "User's Guide.pdf");
    EXPECT_EQ(box_of(queue_cmd::users_guide), std::nullopt);
    EXPECT_EQ(opened, std::vector<std::wstring>{guide});

    opener_answer = 31; // no program for it
    EXPECT_EQ(box_of(queue_cmd::users_guide), get_text(596));
    EXPECT_EQ(opened.size(), 2u);
}

TEST_F(HelpCommandsTest, TheNetworkingGuideIsOpenedUnchecked) {
    opener_answer = 2;
    EXPECT_EQ(box_of(queue_cmd::networking_guide), std::nullopt);
    EXPECT_EQ(opened, std::vector<std::wstring>{program.wide() + L"/Guides/Networking Guide.pdf"});
    EXPECT_FALSE(help.has_command(queue_cmd::print_file));
}

TEST_F(HelpCommandsTest, AboutShowsTheCreditsOverTheMainWindow) {
    bool about_box = false;
    QWidget* parent = nullptr;
    {
        auto watch = widget_test::when_modal_opens([&](QWidget* modal) {
            about_box = dynamic_cast<CCreditDialog*>(modal) != nullptr;
            parent = modal->parentWidget();
            widget_test::click_button(modal, L"OK");
        });
        help.on_command(queue_cmd::about);
    }
    EXPECT_TRUE(about_box);
    EXPECT_EQ(parent, &owner);
}

} // namespace
