#pragma once
// CPasswordWarningDlg: "Password Warning", shown when roles are switched on:
// text 878 in a read-only box, Continue (OK) or Cancel.
//
// User-interface thread only.

#include "Win/layer/Dialog.h"

namespace password_warning_id {
constexpr int warning = 1080;
} // namespace password_warning_id

class CPasswordWarningDlg : public ui::Dialog {
public:
    explicit CPasswordWarningDlg(QWidget* parent);

protected:
    void on_init_dialog() override;
};
