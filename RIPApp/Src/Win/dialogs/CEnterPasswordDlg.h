#pragma once
// CEnterPasswordDlg: "Switch Roles" asks for the password of a more
// privileged role. OK compares the typed text with the role's verifier
// (case and whole text count); a wrong one shows the red text 877 under the
// edit and selects the entry for retyping, and any edit hides the text
// again. The typed text is only compared, never kept.
//
// User-interface thread only.

#include "Win/layer/Dialog.h"

#include <cstdint>

class QLabel;
class QLineEdit;

namespace enter_password_id {
constexpr int prompt = 1330;
constexpr int password = 1080;
constexpr int error = 1331;
} // namespace enter_password_id

class CEnterPasswordDlg : public ui::Dialog {
public:
    static constexpr int max_characters = 20;

    explicit CEnterPasswordDlg(QWidget* parent);

    // The role to enter, 0 or 1; set before the dialog runs.
    int32_t role = 0;

    bool is_error_shown() const { return error_shown_; }

protected:
    void on_init_dialog() override;
    void on_ok() override;

private:
    void on_edit_changed();

    QLineEdit* edit_;
    QLabel* error_label_;
    bool error_shown_ = false;
};

// Runs the dialog for role over owner; true when the role's password was
// given.
bool enter_role_password(QWidget* owner, int32_t role);
