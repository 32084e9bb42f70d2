#pragma once
// Dialog: a modal dialog of the program, with its controls by id (ControlMap)
// and the exchange of its values with them (DataExchange.h).
//
// do_modal runs on_init_dialog (by default: load the values into the
// controls), then the dialog until end_dialog, and answers end_dialog's
// result. A button added with an id runs on_command with it; 1 (OK) saves
// and checks the values and ends with 1 when they pass, 2 (Cancel) ends
// with 2. Closing the window or Escape runs on_cancel. A value that fails
// its check is complained about in a warning box over the dialog.
//
// User-interface thread only.

#include "Win/layer/ControlMap.h"
#include "Win/layer/DataExchange.h"
#include "Win/layer/WindowTimers.h"

#include <QDialog>

#include <cstdint>
#include <functional>

namespace ui {

inline constexpr int id_ok = 1;
inline constexpr int id_cancel = 2;

// A window's data exchange, its complaints shown in a warning box over it.
// The complaint's box comes before the focus moves to the value, so the
// value has the focus when the box is gone.
bool update_window_data(QWidget* window, IControls& controls, bool save,
                        const std::function<void(DataExchange&)>& exchange);

// Connects a control's user acts to its window's handlers: a button's click
// to on_command, a combo box's or list box's choice to on_selection_change.
void connect_control(QWidget* window, int id, QWidget* control,
                     const std::function<void(int)>& on_command,
                     const std::function<void(int)>& on_selection_change);

class Dialog : public QDialog {
public:
    explicit Dialog(QWidget* parent = nullptr);

    int do_modal();
    void end_dialog(int result);
    // Loads (save false) or saves and checks the values; false when one failed.
    bool update_data(bool save);

    ControlMap& controls() { return controls_; }
    // A button's clicks become on_command(id), a combo box's entry chosen
    // by the user on_selection_change(id).
    void add_control(int id, QWidget* control);
    WindowTimers& timers() { return timers_; }

protected:
    virtual void on_init_dialog() { update_data(false); }
    virtual void do_data_exchange(DataExchange& /*dx*/) {}
    virtual void on_command(int id);
    virtual void on_selection_change(int /*id*/) {}
    virtual void on_ok();
    virtual void on_cancel() { end_dialog(id_cancel); }
    virtual void on_timer(uint32_t /*id*/) {}

    void reject() override { on_cancel(); }

private:
    ControlMap controls_;
    WindowTimers timers_;
};

} // namespace ui
