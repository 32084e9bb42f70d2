/*
 * Shows start-up language messages and the language choice in modal windows without an owner,
 * asking only when the list does not hold exactly one name.
 */
#include "Win/dialogs/WindowLanguageUi.h"

#include "Win/dialogs/CDlgLanguageChooser.h"
#include "Win/layer/MessageBox.h"

void WindowLanguageUi::show_message(const std::wstring& text) {
    ui::message_box(nullptr, text, L"", {ui::Buttons::ok, ui::Icon::information, 0});
}

bool WindowLanguageUi::choose_language(const std::vector<std::wstring>& names, int32_t& index) {
    // One language leaves nothing to choose.
    if (names.size() == 1) {
        index = 0;
        return true;
    }
    CDlgLanguageChooser dialog(nullptr, names);
    // Any other way out of the dialog answers false and leaves index untouched.
    if (dialog.do_modal() != ui::id_ok)
        return false;
    index = dialog.chosen_index();
    return true;
}
