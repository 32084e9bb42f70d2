/*
 * Puts a message or a list of names before the user in Qt dialogs that have no parent window, and
 * hands a choice back as a position in the caller's list.
 */
#include "Win/views/WindowLanguageUi.h"

#include "Win/layer/MessageBox.h"

#include <QInputDialog>
#include <QStringList>

void WindowLanguageUi::show_message(const std::wstring& text) {
    ui::message_box(nullptr, text, L"", {ui::Buttons::ok, ui::Icon::information, 0});
}

bool WindowLanguageUi::choose_language(const std::vector<std::wstring>& names, int32_t& index) {
    QStringList items;
    for (const std::wstring& name : names)
        items << QString::fromStdWString(name);
    bool chosen = false;
    const QString item =
        QInputDialog::getItem(nullptr, QStringLiteral("Choose a Language"), QString(), items, 0, false, &chosen);
    if (!chosen)
        return false;
    // The dialog returns text and not a row, so of two equal names the first is the answer.
    index = static_cast<int32_t>(items.indexOf(item));
    return index >= 0;
}
