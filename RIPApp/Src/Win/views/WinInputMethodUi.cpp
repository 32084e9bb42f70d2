/*
 * Answers the input methods' requests for a window, a warning or an edit dialog, with the queue
 * window standing in when no parent is given. Handles are plain casts of widget addresses, so one
 * is valid only while its widget lives.
 */
#include "Win/views/WinInputMethodUi.h"

#include "Win/layer/MessageBox.h"
#include "Win/views/StandInDialogs.h"
#include "jobinput/InputList.h"
#include "jobinput/InputMethod.h"

#include <QWidget>

HvWindow window_handle(QWidget* window) {
    return reinterpret_cast<HvWindow>(window);
}
QWidget* window_of(HvWindow handle) {
    return reinterpret_cast<QWidget*>(handle);
}

HvWindow WinInputMethodUi::get_main_window() {
    return window_handle(main_window_);
}

QWidget* WinInputMethodUi::owner(HvWindow parent) const {
    return parent != 0 ? window_of(parent) : main_window_;
}

int32_t WinInputMethodUi::warning_box(HvWindow parent, const std::wstring& text,
                                      const std::wstring& caption, bool yes_no) {
    // A box with a single button returns box_ok however it was closed.
    if (!yes_no) {
        ui::message_box(owner(parent), text, caption, {ui::Buttons::ok, ui::Icon::warning, 0});
        return box_ok;
    }
    return ui::ask_yes_no(owner(parent), text, caption) == ui::Answer::yes ? box_yes : box_no;
}

bool WinInputMethodUi::edit_input_method(HvWindow parent, InputMethod& method, bool is_new) {
    if (dialog_)
        return dialog_(owner(parent), method, is_new);
    show_dialog_not_built(owner(parent), L"Input Method");
    // No edit will take place, so an existing method's checkout is undone. A new method is left
    // alone, and false is returned for both.
    if (InputList* list = get_the_input_list(); list != nullptr && !is_new) {
        InputMethod* copy = &method;
        list->undo_checkout(method.get_id(), copy);
    }
    return false;
}
