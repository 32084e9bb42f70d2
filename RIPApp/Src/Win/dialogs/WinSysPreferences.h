#pragma once
// WinSysPreferences: "System Parameters", one box: whether separations are
// output one by one as the operator selects them (IndividualSeps). The
// caller sets the member before the dialog runs and reads it after OK.
//
// User-interface thread only.

#include "Win/layer/Dialog.h"

namespace sys_preferences_id {
constexpr int individual_seps = 1114;
} // namespace sys_preferences_id

class WinSysPreferences : public ui::Dialog {
public:
    explicit WinSysPreferences(QWidget* parent);

    int individual_seps = 0;

protected:
    void do_data_exchange(ui::DataExchange& dx) override;
};

// The dialog over owner for the value; true after OK, with its answer.
bool run_system_preferences(QWidget* owner, bool& individual_seps);
