// The installer's window and install dialog on the offscreen platform, driven
// by control id: the banner and text of each press model, the closing
// message unless the install ended with OK, and the report of the dialog.

#include "InstallerFakes.h"
#include "WidgetTests.h"

#include "CMendrelApp.h"
#include "CMendrelView.h"
#include "FileMoves.h"
#include "InstallDialog.h"
#include "InstallerStrings.h"

#include "platform/RegistryStore.h"
#include "platform/Unicode.h"
#include "support/TempFolder.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace {

using namespace installer_test;
using mendrel::CMendrelView;
using mendrel::InstallDialog;

// Starts the whole application on a real registry store and on fakes for files, versions, lock and
// current folder. A test adds a model's .ppd path to the fake files, InitInstance runs the checks
// and builds the window, and the widgets are then reached by control id. The fakes keep their file
// names, move counts and boxes from one loop round to the next, so the loops reset what they rely
// on.
const std::string folder = "/srv/Varonyx Professional Server";
const std::string program = folder + "/VaronyxProfessionalServer";

std::wstring text(int id) {
    return platform::from_utf8(mendrel::installer_string(id));
}

class MendrelWindowTest : public widget_test::WidgetTest {
protected:
    // The version carries an empty press model, so the .ppd file a test adds under Plugins is what
    // tells the models apart. A path exists here just by being in the set.
    MendrelWindowTest() {
        store_path_value(store, string_value(program));
        files.files = {program};
        versions.versions[program] = {{3, 1, 0, 5}, ""};
        here.folder = "/media/cdrom";
    }

    // Opens the window for a model; false when the checks refused it.
    bool open(const std::string& ppd) {
        files.files.insert(folder + "/Plugins/" + ppd);
        return app.InitInstance();
    }
    // Needs an open() that returned true, since a refused start leaves main_frame() null.
    CMendrelView& view() { return *app.main_frame()->view(); }
    QWidget* control(int id) { return view().controls().control(id); }

    test_support::TempFolder temp;
    platform::RegistryStore store{temp / "registry.db"};
    FakeFiles files;
    FakeVersions versions;
    FakeLock lock;
    CollectedBoxes boxes;
    FixedCurrentFolder here;
    // Stands after the fakes it refers to and before the app that is given it, so the app is
    // destroyed first.
    const mendrel::InstallerServices services{&store, files, versions, lock, boxes, here};
    mendrel::CMendrelApp app{services};
};

TEST_F(MendrelWindowTest, EachModelShowsItsBannerAndTextAboveTheTwoButtons) {
    struct Model {
        const char* name;
        const char* ppd;
        int shown_bitmap;
        int hidden_bitmap;
        int intro;
    };
    for (const Model& m : {Model{"redorudar", "RedoRudar12.ppd", CMendrelView::id_redorudar_bitmap,
                                 CMendrelView::id_dud_bitmap, mendrel::ids_intro_redorudar},
                           Model{"dud", "DUD11x0.ppd", CMendrelView::id_dud_bitmap,
                                 CMendrelView::id_redorudar_bitmap, mendrel::ids_intro_dud}}) {
        SCOPED_TRACE(m.name);
        // Without this the second round would have both .ppd files and the one added below would
        // not decide the model alone. In the first round it removes nothing.
        files.files.erase(folder + "/Plugins/RedoRudar12.ppd");
        mendrel::CMendrelApp window_app(services);
        files.files.insert(folder + "/Plugins/" + m.ppd);
        ASSERT_TRUE(window_app.InitInstance());
        mendrel::CMainFrame& frame = *window_app.main_frame();
        auto& controls = frame.view()->controls();
        EXPECT_EQ(frame.windowTitle().toStdWString(), L"Install Mendrel");
        EXPECT_EQ(frame.menuWidget(), nullptr);
        EXPECT_FALSE(frame.windowFlags().testAnyFlags(Qt::WindowMinMaxButtonsHint));
        EXPECT_TRUE(controls.control(m.shown_bitmap)->isVisible());
        EXPECT_FALSE(controls.control(m.hidden_bitmap)->isVisible());
        EXPECT_EQ(controls.get_text(CMendrelView::id_intro), text(m.intro));
        EXPECT_EQ(controls.get_text(CMendrelView::id_install), L"Install Mendrel 3.1.1");
        EXPECT_EQ(controls.get_text(CMendrelView::id_exit), L"Exit");

        // Stacked in tab order 10 pixels apart, nothing overlapping, the
        // buttons centred under the banner, the whole form in view.
        QWidget* bitmap = controls.control(m.shown_bitmap);
        EXPECT_EQ(bitmap->pos(), QPoint(10, 10));
        int bottom = 0;
        for (int id : {m.shown_bitmap, CMendrelView::id_intro, CMendrelView::id_install,
                       CMendrelView::id_exit}) {
            const QRect place = controls.control(id)->geometry();
            EXPECT_GE(place.top(), bottom + 10) << id;
            EXPECT_LE(place.right(), bitmap->geometry().right()) << id;
            // QRect::bottom() is the last row inside the rectangle, so one is added. A banner 96
            // pixels high at row 10 ends on row 105, the first free row is 106, and the next
            // control may start at 116 or lower.
            bottom = place.bottom() + 1;
        }
        for (int id : {CMendrelView::id_install, CMendrelView::id_exit}) {
            const QRect button = controls.control(id)->geometry();
            // center() works in whole pixels, so an even and an odd width can come out one apart
            // although both are centred.
            EXPECT_NEAR(button.center().x(), bitmap->geometry().center().x(), 1) << id;
            const auto* push = static_cast<QPushButton*>(controls.control(id));
            EXPECT_GE(button.width(), push->fontMetrics().horizontalAdvance(push->text())) << id;
        }
        const QLabel* intro = static_cast<QLabel*>(controls.control(CMendrelView::id_intro));
        EXPECT_GE(intro->height(), intro->heightForWidth(intro->width())) << "the text is not cut";
        // The viewport leaves out the scroll bars, and 20 is the 10 pixel margin on both sides, so
        // the banner needs no sideways scrolling.
        EXPECT_GE(frame.view()->viewport()->width(), bitmap->width() + 20);
        widget_test::render(frame, std::string("mendrel_window_") + m.name);
    }
}

TEST_F(MendrelWindowTest, RefusedChecksOpenNoWindow) {
    // The rest is set up as for a start that succeeds, which leaves the held program as the one
    // reason for the refusal.
    lock.free = false;
    EXPECT_FALSE(open("DUD11x0.ppd"));
    EXPECT_EQ(app.main_frame(), nullptr);
    EXPECT_EQ(boxes.texts(), std::vector{mendrel::installer_string(mendrel::ids_close_server)});
}

TEST_F(MendrelWindowTest, ExitClosesTheWindowSayingTheInstallIsNotCompleted) {
    ASSERT_TRUE(open("DUD11x0.ppd"));
    static_cast<QPushButton*>(control(CMendrelView::id_exit))->click();
    EXPECT_FALSE(app.main_frame()->isVisible());
    EXPECT_EQ(boxes.shown,
              (std::vector<ShownBox>{
                  {mendrel::installer_string(mendrel::ids_not_completed), "Install Mendrel"}}));
    EXPECT_EQ(files.moves, 0);
}

TEST_F(MendrelWindowTest, TheInstallDialogsAnswerDecidesTheClosingMessage) {
    struct Case {
        const char* name;
        std::function<void(QWidget*)> close_dialog;
        bool done;
        std::vector<std::string> messages;
    };
    // The work has already run when the dialog is answered. Escape and the close box therefore
    // count as not completed even though the moves were tried, and OK counts as done unless the
    // install was refused.
    const Case cases[] = {
        {"OK", [](QWidget* d) { widget_test::click_button(d, L"OK"); }, true, {}},
        {"OKAfterARefusal",
         [](QWidget* d) { widget_test::click_button(d, L"OK"); },
         false,
         {mendrel::installer_string(mendrel::ids_not_completed)}},
        {"Escape",
         [](QWidget* d) { QTest::keyClick(d, Qt::Key_Escape); },
         false,
         {mendrel::installer_string(mendrel::ids_not_completed)}},
        {"CloseBox",
         [](QWidget* d) { d->close(); },
         false,
         {mendrel::installer_string(mendrel::ids_not_completed)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.shown.clear();
        files.moves = 0;
        mendrel::CMendrelApp window_app(services);
        files.files.insert(folder + "/Plugins/DUD11x0.ppd");
        const bool refused = std::string(c.name) == "OKAfterARefusal";
        // One scale folder already in place is enough to refuse the install before anything is
        // moved.
        if (refused)
            files.files.insert(folder + "/psfs/CMYKControlScales");
        ASSERT_TRUE(window_app.InitInstance());
        std::wstring report;
        // Has to be set up before the click, which returns only when the modal dialog has closed.
        // The callback reads the report first, while the dialog is still open.
        auto watch = widget_test::when_modal_opens([&](QWidget* dialog) {
            report =
                static_cast<InstallDialog*>(dialog)->controls().get_text(InstallDialog::id_report);
            c.close_dialog(dialog);
        });
        static_cast<QPushButton*>(
            window_app.main_frame()->view()->controls().control(CMendrelView::id_install))
            ->click();
        EXPECT_EQ(window_app.state().install_done, c.done);
        EXPECT_EQ(boxes.texts(), c.messages);
        EXPECT_FALSE(window_app.main_frame()->isVisible());
        // Taken out again, or the cases after the refusal would be refused as well.
        files.files.erase(folder + "/psfs/CMYKControlScales");
        if (refused) {
            EXPECT_EQ(files.moves, 0);
            continue;
        }
        // Every move failed (nothing is on this disk), so each reported one
        // the build makes has its line; the CR LF line ends show as lines.
        EXPECT_EQ(files.moves, 15);
        // The two lines are 24 and 27 characters long with their line ends, 51 together; a CR kept
        // in each would make them 53.
        EXPECT_EQ(report.substr(0, 51), L"Exe failed to transfer.\nStdcmd failed to transfer.\n");
    }
}

TEST_F(MendrelWindowTest, TheDialogWorksOnceAndShowsItsReport) {
    struct Case {
        const char* name;
        bool folders_in_place;
        std::string report;
    };
    const Case cases[] = {
        {"failures", false,
         "Exe failed to transfer.\r\nStdcmd failed to transfer.\r\nCMYKColorScales directory "
         "failed.\r\nGrayscaleColorScales directory failed.\r\n\r\n"
         "French DLL is not part of this build.\r\nItalian DLL is not part of this build.\r\n"
         "German DLL is not part of this build.\r\nSpanish DLL is not part of this build.\r\n"
         "Startup is not part of this build.\r\n"},
        {"folders_in_place", true,
         mendrel::folders_in_place_text({folder + "/psfs/CMYKControlScales"},
                                        mendrel::old_control_scale_root(folder))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This case has to stay last, because the folder it adds is not taken out of the fake
        // files.
        if (c.folders_in_place)
            files.files.insert(folder + "/psfs/CMYKControlScales");
        files.moves = 0;
        InstallDialog dialog(folder, false, services, nullptr);
        EXPECT_EQ(dialog.windowTitle().toStdWString(), L"Mendrel 3.1.1");
        dialog.show();
        widget_test::process_events();
        // Hiding and showing the same dialog gives it a second showing; work done on each would
        // count 30 moves.
        dialog.hide();
        dialog.show();
        // The failures report has nine lines for fifteen moves: the five strings files and the
        // logo bar fail without a line of their own.
        const int moves = c.folders_in_place ? 0 : 15;
        EXPECT_EQ(files.moves, moves) << "the work runs once";
        EXPECT_EQ(dialog.report(), c.report);
        // report() keeps the CR LF ends while the control gives its text back with LF alone, so
        // the CRs are dropped before comparing.
        std::string shown;
        for (char ch : c.report)
            if (ch != '\r')
                shown += ch;
        EXPECT_EQ(dialog.controls().get_text(InstallDialog::id_report), platform::from_utf8(shown));
        auto* edit =
            static_cast<QPlainTextEdit*>(dialog.controls().control(InstallDialog::id_report));
        EXPECT_TRUE(edit->isReadOnly());
        EXPECT_EQ(edit->verticalScrollBar()->maximum(), 0) << "the whole report is in view";
        widget_test::render(dialog, std::string("mendrel_install_dialog_") + c.name);
    }
}

} // namespace
