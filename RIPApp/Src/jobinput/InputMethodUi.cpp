/*
 * Passes each request to the one interface held in the_ui, and gives a fixed answer while it is
 * null.
 */
#include "jobinput/InputMethodUi.h"

#include "jobinput/InputList.h"

#include <atomic>

namespace {

std::atomic<IInputMethodUi*> the_ui{nullptr};

} // namespace

void set_input_method_ui(IInputMethodUi* ui) {
    the_ui = ui;
}

HvWindow input_main_window() {
    // Read once into a local, so the null test and the call use the same pointer even if the_ui
    // changes between them.
    IInputMethodUi* ui = the_ui;
    return ui != nullptr ? ui->get_main_window() : 0;
}

int32_t input_warning_box(HvWindow parent, const std::wstring& text, const std::wstring& caption,
                          bool yes_no) {
    IInputMethodUi* ui = the_ui;
    if (ui == nullptr)
        return yes_no ? box_no : box_ok;
    return ui->warning_box(parent, text, caption, yes_no);
}

bool run_input_method_dialog(HvWindow parent, InputMethod& method, bool is_new) {
    if (IInputMethodUi* ui = the_ui)
        return ui->edit_input_method(parent, method, is_new);
    // Only an existing method is checked out, so a new one is left alone.
    if (InputList* list = get_the_input_list(); list != nullptr && !is_new) {
        InputMethod* copy = &method;
        list->undo_checkout(method.get_id(), copy);
    }
    return false;
}
