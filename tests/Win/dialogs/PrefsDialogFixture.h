#pragma once
// What the preference and role dialog tests share: the English catalogue, a
// registry and program folder of the test's own, the preferences made from
// them, quick password verifiers, and every message box answered (Yes to a
// question) and noted, so that a test reads the boxes and none waits for a
// person. The roles are put back as a new run has them.

#include "WidgetTests.h"

#include "Win/layer/Dialog.h"
#include "Win/layer/MessageBox.h"
#include "core/HalvionPrefs.h"
#include "support/ProgramFolder.h"
#include "support/TempFolder.h"

#include <QApplication>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

namespace prefs_test {

struct Box {
    std::wstring text;
    ui::Icon icon = ui::Icon::none;
};

class PrefsDialogFixture : public widget_test::WidgetTest {
protected:
    PrefsDialogFixture();
    ~PrefsDialogFixture() override;

    // Runs the dialog modally; act runs inside its loop and must end it.
    int run(ui::Dialog& dialog, const std::function<void()>& act);
    std::vector<Box> take_boxes();
    // The value as the registry holds it, not as the preferences hold it.
    int32_t stored_int(const wchar_t* name);
    std::wstring stored_string(const wchar_t* name);

    test_support::ScopedRegistry registry_;
    test_support::ScopedProgramFolder program_;
    HalvionPrefs prefs_;
    std::vector<Box> boxes_;
};

using widget_test::when_open;

} // namespace prefs_test
