/*
 * Sets the process-wide state behind the preference dialogs (roles, verifier iteration count,
 * message box handler) before a test and sets it again afterwards. While run drives a dialog, the
 * handler answers each box at once and appends it to boxes_. A test must empty that list with
 * take_boxes before it ends, because the destructor fails on whatever is left there.
 */
#include "PrefsDialogFixture.h"

#include "core/CRoles.h"
#include "core/PasswordVerifier.h"
#include "support/BuildTree.h"

#include <utility>

namespace prefs_test {

PrefsDialogFixture::PrefsDialogFixture() {
    EXPECT_TRUE(test_support::open_english_catalogue());
    // The production count takes seconds a verifier under the sanitizers.
    password_verifier::set_new_verifier_iterations(1000);
    get_roles() = CRoles();
    prefs_.initialize(nullptr);
    ui::set_message_box_handler(
        [this](QWidget*, const std::wstring& text, const std::wstring&, ui::BoxStyle style) {
            boxes_.push_back({text, style.icon});
            return style.buttons == ui::Buttons::yes_no ? ui::Answer::yes : ui::Answer::ok;
        });
}

PrefsDialogFixture::~PrefsDialogFixture() {
    ui::set_message_box_handler({});
    get_roles() = CRoles();
    password_verifier::set_new_verifier_iterations(0);
    // front() is reached only when the expectation fails, as the streamed message is not evaluated
    // otherwise, so an empty list is never read.
    EXPECT_TRUE(boxes_.empty()) << "a box the test did not read: "
                                << QString::fromStdWString(boxes_.front().text).toStdString();
}

int PrefsDialogFixture::run(ui::Dialog& dialog, const std::function<void()>& act) {
    auto watch = widget_test::when_modal_opens([&](QWidget*) { act(); });
    return dialog.do_modal();
}

std::vector<Box> PrefsDialogFixture::take_boxes() {
    return std::exchange(boxes_, {});
}

int32_t PrefsDialogFixture::stored_int(const wchar_t* name) {
    int32_t value = -1;
    EXPECT_TRUE(prefs_.get_storage()->get_int(name, value)) << "no stored value";
    return value;
}

std::wstring PrefsDialogFixture::stored_string(const wchar_t* name) {
    return prefs_.get_storage()->get_string(name);
}

} // namespace prefs_test
