#pragma once
// What the job-settings dialog tests share: the option model tests' world
// (the English catalogue, a registry and program folder of their own,
// profiles for both press models' media, the printer types Proof Press 1
// and Simple Press), the widget application, and every message box the
// dialogs show answered with OK and noted, so that a test reads the boxes
// and no box waits for a person. A dialog runs modally while the test acts
// on it by control id from inside its event loop.

#include "WidgetTests.h"
#include "jobs/OptionFixture.h"

#include "Win/dialogs/CProofTabPagePrinter.h"
#include "Win/dialogs/CTabbedProofDialog.h"
#include "Win/layer/MessageBox.h"
#include "Win/layer/PropertySheet.h"

#include <QTabBar>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace dialog_test {

struct Box {
    std::wstring text;
    std::wstring caption;
    ui::Icon icon = ui::Icon::none;
};

class JobDialogFixture : public option_test::OptionFixture {
protected:
    JobDialogFixture();
    ~JobDialogFixture() override;

    // A job of the tests' input type in that state, with settings for
    // Proof Press 1.
    Job& job_in_state(JobState state);
    // Runs the dialog modally; act runs inside its event loop and must end
    // it (OK or Cancel); a dialog act leaves open fails the test and is
    // ended. Answers the dialog's result.
    int run(ui::Dialog& dialog, const std::function<void()>& act);
    // The boxes shown since the last call.
    std::vector<Box> take_boxes();

    // The printer page of a dialog, and its controls.
    static CProofTabPagePrinter& printer_page(WinTabbedJobDialog& dialog);
    static std::vector<std::wstring> items(ui::ControlMap& controls, int id);

    option_test::CapableType input_type_;
    std::vector<Box> boxes_;
};

// Every tab of the dialog's sheet shows whole and side by side inside the
// sheet, and the sheet lies inside the dialog.
inline void expect_tabs_whole(WinTabbedJobDialog& dialog) {
    const QTabBar* bar = dialog.sheet().findChild<QTabBar*>();
    ASSERT_NE(bar, nullptr);
    for (int i = 0; i < bar->count(); ++i) {
        SCOPED_TRACE(bar->tabText(i).toStdString());
        const QRect tab = bar->tabRect(i);
        EXPECT_GE(tab.left(), 0);
        EXPECT_LE(tab.right(), bar->width() - 1);
        EXPECT_GT(tab.width(),
                  bar->fontMetrics().horizontalAdvance(bar->tabText(i).remove(QLatin1Char('&'))))
            << "the title is cut";
    }
    EXPECT_TRUE(dialog.rect().contains(dialog.sheet().geometry()))
        << "the sheet runs out of the dialog";
}

} // namespace dialog_test
