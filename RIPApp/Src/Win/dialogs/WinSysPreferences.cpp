/*
 * Asks for a single yes-or-no setting in a modal dialog; run_system_preferences carries the
 * caller's bool in and out through the dialog's int member, which the data exchange ties to the
 * check box.
 */
#include "Win/dialogs/WinSysPreferences.h"

#include "Win/layer/DialogTemplate.h"

#include <QCheckBox>
#include <QPushButton>

WinSysPreferences::WinSysPreferences(QWidget* parent) : ui::Dialog(parent) {
    setObjectName(QStringLiteral("dialog 172"));
    setWindowTitle(QStringLiteral("System Parameters"));
    const ui::DialogTemplate layout(*this, 225, 66);
    layout.group(L"", 7, 4, 211, 32);
    add_control(
        sys_preferences_id::individual_seps,
        layout.place(new QCheckBox(QStringLiteral("Output Individual Selectable Separations")), 16,
                     16, 190, 10));
    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setDefault(true);
    add_control(ui::id_ok, layout.place(ok, 56, 44, 50, 14));
    add_control(ui::id_cancel,
                layout.place(new QPushButton(QStringLiteral("Cancel")), 118, 44, 50, 14));
}

void WinSysPreferences::do_data_exchange(ui::DataExchange& dx) {
    dx.check(sys_preferences_id::individual_seps, individual_seps);
}

bool run_system_preferences(QWidget* owner, bool& individual_seps) {
    WinSysPreferences dialog(owner);
    dialog.individual_seps = individual_seps ? 1 : 0;
    // Any other ending leaves the caller's value as it was.
    if (dialog.do_modal() != ui::id_ok)
        return false;
    // Only 1 counts as checked; any other state of the box reads as false.
    individual_seps = dialog.individual_seps == 1;
    return true;
}
