#pragma once
// CChangePasswordDlg: "Change Password" takes a new password typed twice,
// masked, at most 20 characters each. OK with two different entries (exact
// comparison) shows text 876, empties both and keeps the dialog open; two
// equal ones, an empty password among them, end it with OK. The caller
// takes the password after OK (take_password), which leaves nothing of it
// here.
//
// User-interface thread only.

#include "Win/layer/Dialog.h"

#include <string>

namespace change_password_id {
constexpr int new_password = 1080;
constexpr int retyped = 1081;
} // namespace change_password_id

class CChangePasswordDlg : public ui::Dialog {
public:
    static constexpr int max_characters = 20;

    explicit CChangePasswordDlg(QWidget* parent);

    // The accepted password, once; empty afterwards.
    std::wstring take_password();

protected:
    void on_init_dialog() override;
    void do_data_exchange(ui::DataExchange& dx) override;
    void on_ok() override;

private:
    void clear_entries();

    std::wstring new_password_;
    std::wstring retyped_;
};
