/*
 * Ties a window's widgets to its handlers and its values. User acts arrive through connect_control
 * at the virtual on_command and on_selection_change, and OK saves through update_data before the
 * dialog may end.
 */
#include "Win/layer/Dialog.h"

#include "Win/layer/ListBox.h"
#include "Win/layer/MessageBox.h"

#include <QAbstractButton>
#include <QComboBox>

namespace ui {

bool update_window_data(QWidget* window, IControls& controls, bool save,
                        const std::function<void(DataExchange&)>& exchange) {
    return exchange_data(
        controls, save,
        [window](const std::wstring& text) {
            message_box(window, text, {}, {Buttons::ok, Icon::warning, 0});
        },
        exchange);
}

Dialog::Dialog(QWidget* parent) : QDialog(parent), timers_([this](uint32_t id) { on_timer(id); }) {}

// The values are loaded before exec shows the dialog, so controls have to be added before this
// call.
int Dialog::do_modal() {
    on_init_dialog();
    return exec();
}

// done makes exec return the result without passing through reject, so on_cancel, which reject
// calls, does not call itself again.
void Dialog::end_dialog(int result) {
    done(result);
}

bool Dialog::update_data(bool save) {
    return update_window_data(this, controls_, save,
                              [this](DataExchange& dx) { do_data_exchange(dx); });
}

// clicked and activated are not sent for setChecked or setCurrentIndex, so loading values runs no
// handler.
void connect_control(QWidget* window, int id, QWidget* control,
                     const std::function<void(int)>& on_command,
                     const std::function<void(int)>& on_selection_change) {
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        QObject::connect(button, &QAbstractButton::clicked, window,
                         [on_command, id] { on_command(id); });
    else if (auto* combo = qobject_cast<QComboBox*>(control))
        QObject::connect(combo, &QComboBox::activated, window,
                         [on_selection_change, id] { on_selection_change(id); });
    else if (auto* list = dynamic_cast<ListBox*>(control))
        list->set_selection_changed([on_selection_change, id] { on_selection_change(id); });
}

void Dialog::add_control(int id, QWidget* control) {
    controls_.add(id, control);
    connect_control(
        this, id, control, [this](int i) { on_command(i); },
        [this](int i) { on_selection_change(i); });
}

// An override must pass ids 1 and 2 on to this, or OK and Cancel do nothing.
void Dialog::on_command(int id) {
    if (id == id_ok)
        on_ok();
    else if (id == id_cancel)
        on_cancel();
}

void Dialog::on_ok() {
    if (update_data(true))
        end_dialog(id_ok);
}

} // namespace ui
