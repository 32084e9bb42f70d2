/*
 * Puts the caller's dialog name into one fixed sentence shown in an information box.
 */
#include "Win/views/StandInDialogs.h"

#include "Win/layer/MessageBox.h"

void show_dialog_not_built(QWidget* owner, const std::wstring& dialog_name) {
    ui::message_box(owner, dialog_name + L" is not available in this version of the server.", L"",
                    {ui::Buttons::ok, ui::Icon::information, 0});
}
