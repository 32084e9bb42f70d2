#pragma once
// CPrefsTabRoles: the Preferences dialog's Roles page: whether the server
// always runs as Administrator or with roles, the role it starts in, and the
// passwords of the Administrator and Operator roles.
//
// The page works on a copy of the roles: "Change Password ..." turns the new
// password into the copy's verifier at once, so the page never holds a
// password, and nothing reaches the server's roles before the dialog's OK.
// Switching roles on from "Always run as Administrator" first shows the
// Password Warning; its Cancel puts the page back.
//
// User-interface thread only.

#include "Win/dialogs/PrefsPage.h"
#include "core/CRoles.h"

#include <cstdint>

namespace prefs_roles_id {
constexpr int always_administrator = 1326;
constexpr int enable_roles = 1325;
constexpr int start_role = 1327;
constexpr int password_role = 1328;
constexpr int change_password = 1329;
} // namespace prefs_roles_id

class CPrefsTabRoles : public PrefsPage {
public:
    CPrefsTabRoles();

    bool check_page() override;
    void apply_page() override;

    // The roles as the page would store them.
    const CRoles& edited_roles() const { return edited_; }

protected:
    void init_page() override;
    void do_data_exchange(ui::DataExchange& dx) override;
    void on_command(int id) override;

private:
    void enable_role_controls(bool on);

    int roles_mode_ = 0;
    int password_role_ = 1;
    int start_role_ = 0;
    CRoles edited_;
};
