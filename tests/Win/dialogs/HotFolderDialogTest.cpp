// A hot folder made from the window alone, on the running core with the
// real hot-folder plug-in: its own dialog names the folder, the input
// method dialog takes it into the input list, and a file dropped into that
// folder becomes a job.

#include "WidgetTests.h"

#include "Win/dialogs/ServerWindowServices.h"
#include "Win/dialogs/TabbedInputMethod.h"
#include "Win/layer/MessageBox.h"
#include "Win/views/WinInputMethodUi.h"
#include "core/AddedJobs.h"
#include "core/StartUpFixture.h"
#include "jobinput/FileToPSType.h"
#include "jobinput/InputList.h"
#include "jobinput/InputMethodType.h"
#include "jobinput/JobInputParts.h"
#include "jobs/JobList.h"
#include "support/FileContents.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

namespace {

namespace fs = std::filesystem;

class HotFolderDialogTest : public test_support::StartUpFixture {
protected:
    HotFolderDialogTest() {
        widget_test::application();
        install_converter_parts(core_parts());
        install_job_input_parts(core_parts());
        install("every_type");
        install("text_converter");
        fs::copy_file(fs::path(VARONYX_PLUGIN_DIR) / "HotFolder.hvp",
                      program / "Plugins" / "HotFolder.hvp");
        main_window = std::make_unique<QWidget>();
        input_ui = std::make_unique<WinInputMethodUi>(main_window.get(),
                                                      server_window_services().input_method);
        set_input_method_ui(input_ui.get());
        ui::set_message_box_handler(
            [this](QWidget*, const std::wstring& text, const std::wstring&, ui::BoxStyle) {
                boxes.push_back(text);
                return ui::Answer::yes;
            });
    }
    ~HotFolderDialogTest() override {
        ui::set_message_box_handler({});
        set_input_method_ui(nullptr);
        core_shut_down();
        core_parts() = stand_in_core_parts();
    }

    std::unique_ptr<QWidget> main_window;
    std::unique_ptr<WinInputMethodUi> input_ui;
    std::vector<std::wstring> boxes;
    InterfacePtr<HvObject<test_support::AddedJobs>> added{new HvObject<test_support::AddedJobs>(),
                                                          false};
};

TEST_F(HotFolderDialogTest, ANewHotFolderMadeThroughTheDialogsTakesFilesFromTheFolderItNames) {
    ASSERT_EQ(start(), L"");
    expect_first_start_lists();
    InputList* inputs = get_the_input_list();
    ASSERT_NE(inputs, nullptr);
    inputs->set_running(true);
    get_the_job_list()->add_listener(added.get());
    const fs::path folder = program / "Drop Here";
    fs::create_directories(folder);

    InputMethodType* type = find_input_method_type(L"Hot Folder");
    ASSERT_NE(type, nullptr);
    std::unique_ptr<InputMethod> method(type->create_input_method());
    // The plug-in's own dialog, as the Input menu opens it first.
    auto choose = widget_test::when_modal_opens([&](QWidget* dialog) {
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("folder"));
        ASSERT_NE(edit, nullptr);
        edit->setText(QString::fromStdString(folder.string()));
        EXPECT_TRUE(widget_test::click_button(dialog, L"OK"));
    });
    ASSERT_TRUE(method->show_plugin_settings());
    auto accept = widget_test::when_modal_opens([&](QWidget* modal) {
        auto* dialog = dynamic_cast<TabbedInputMethod*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->controls().get_text(input_dialog_id::name), L"Drop Here")
            << "named after its folder";
        widget_test::render(*dialog, "input method, a new hot folder of the plug-in");
        dialog->controls().click(ui::id_ok);
    });
    ASSERT_TRUE(method->edit(0, true));
    const int32_t input_id = method.release()->get_id();
    EXPECT_TRUE(boxes.empty()) << platform::to_utf8(boxes.front());

    test_support::write_file(program / "proof.txt",
                             "%TXT pages=1\nDropped through the window's hot folder\n");
    fs::rename(program / "proof.txt", folder / "proof.txt");
    const int32_t id = added->wait_for_first();
    ASSERT_NE(id, 0) << "no job came";
    std::unique_ptr<Job> job(get_the_job_list()->get(id));
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(job->source_name, L"proof.txt");
    EXPECT_EQ(job->input_id, input_id);
    inputs->set_running(false);
}

// The folder the dialog proposes on a new server is not there yet: it is made
// once the operator agrees, and one that cannot be made keeps the dialog open.
TEST_F(HotFolderDialogTest, AMissingFolderIsMadeOnceTheOperatorAgrees) {
    ASSERT_EQ(start(), L"");
    expect_first_start_lists();
    InputMethodType* type = find_input_method_type(L"Hot Folder");
    ASSERT_NE(type, nullptr);
    std::unique_ptr<InputMethod> method(type->create_input_method());
    test_support::write_file(program / "a file", "");
    const fs::path blocked = program / "a file" / "Hot Folder";
    const fs::path wanted = program / "New" / "Hot Folder";

    // Every box the plug-in asks is answered Yes (or OK), and its text kept.
    std::vector<std::string> asked;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        asked.push_back(box->text().toStdString());
        QAbstractButton* yes = box->button(QMessageBox::Yes);
        (yes != nullptr ? yes : box->button(QMessageBox::Ok))->click();
    });
    answer.start(0);
    auto choose = widget_test::when_modal_opens([&](QWidget* dialog) {
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("folder"));
        ASSERT_NE(edit, nullptr);
        edit->setText(QString::fromStdString(blocked.string()));
        EXPECT_TRUE(widget_test::click_button(dialog, L"OK"));
        ASSERT_EQ(asked.size(), 2u);
        EXPECT_NE(asked[0].find("does not exist. Do you want to create it?"), std::string::npos)
            << asked[0];
        EXPECT_NE(asked[1].find("could not be created"), std::string::npos) << asked[1];
        EXPECT_TRUE(dialog->isVisible()) << "the dialog stays for another folder";

        edit->setText(QString::fromStdString(wanted.string()));
        EXPECT_TRUE(widget_test::click_button(dialog, L"OK"));
        if (dialog->isVisible())
            widget_test::click_button(dialog, L"Cancel");
    });
    EXPECT_TRUE(method->show_plugin_settings());
    EXPECT_EQ(asked.size(), 3u);
    EXPECT_TRUE(fs::is_directory(wanted));
}

} // namespace
